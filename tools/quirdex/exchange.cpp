// export and import: the whole shelf as JSON.
//
//   {"length": 46976,                      the file's length in bytes
//    "homeDrive": "C", "homeDirectory": "\\home\\me", "accessCode": "\u00e9",
//    "slots": [{"slot": 1, "name": "WORD", "drive": "C", "directory": "wp",
//               "command": "wp"}, ...],     only slots with a field set
//    "leftover": {"17": "..."}}            bytes left behind a text, by record
//
// The access code and what an older code left behind it are written only when asked
// for (export --include-code): the tool shows no code unless its user says so.
//
// Texts are JSON strings whose characters U+0000 to U+00FF stand for the bytes 0 to 255
// (latin.h). On import every key but "slot" may be left out: what is missing is empty,
// and the file is made as long as all 367 records.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <vector>

#include "bookslot.h"
#include "image.h"
#include "latin.h"
#include "quirdex.h"

using Json = nlohmann::ordered_json;

namespace {

struct NamedRecord {
  const char* key;
  int record;
};

constexpr NamedRecord kNamedRecords[] = {
    {"homeDrive", kHomeDriveRecord},
    {"homeDirectory", kHomeDirRecord},
    {"accessCode", kAccessCodeRecord},
};
constexpr char kLengthKey[] = "length";
constexpr char kSlotsKey[] = "slots";
constexpr char kSlotKey[] = "slot";
constexpr char kLeftoverKey[] = "leftover";

[[noreturn]] void Refuse(const std::string& what) {
  throw UsageError{"bad JSON: " + what};
}

Json SlotJson(int slot, const ShelfImage& image) {
  Json entry{{kSlotKey, slot}};
  for (const SlotField& field : kSlotFields) {
    entry[field.label] = LatinOfBytes(image.texts[field.record(slot)]);
  }
  return entry;
}

Json JsonOfImage(const ShelfImage& image, bool includeCode) {
  Json doc{{kLengthKey, image.length}};
  for (const NamedRecord& named : kNamedRecords) {
    if (named.record == kAccessCodeRecord && !includeCode) continue;
    doc[named.key] = LatinOfBytes(image.texts[named.record]);
  }
  doc[kSlotsKey] = Json::array();
  for (int slot = 1; slot <= kSlots; ++slot) {
    const bool used = std::ranges::any_of(kSlotFields, [&](const SlotField& field) {
      return !image.texts[field.record(slot)].empty();
    });
    if (used) doc[kSlotsKey].push_back(SlotJson(slot, image));
  }
  doc[kLeftoverKey] = Json::object();
  for (int record = 1; record <= kLastRecord; ++record) {
    if (record == kAccessCodeRecord && !includeCode) continue;
    if (!image.leftovers[record].empty()) {
      doc[kLeftoverKey][std::to_string(record)] = LatinOfBytes(image.leftovers[record]);
    }
  }
  return doc;
}

void RequireKeys(const Json& object, const std::vector<std::string_view>& known,
                 const std::string& where) {
  if (!object.is_object()) Refuse(where + " is not an object");
  for (const auto& item : object.items()) {
    if (std::ranges::find(known, item.key()) == known.end()) {
      Refuse(where + ": unknown key \"" + item.key() + "\"");
    }
  }
}

std::string Text(const Json& value, const std::string& where) {
  if (!value.is_string()) Refuse(where + " is not a string");
  std::string text = BytesOfLatin(value.get_ref<const std::string&>(), where);
  CheckRecordText(text);
  return text;
}

int Number(const Json& value, int64_t first, int64_t last, const std::string& where) {
  if (!value.is_number_integer() || value.get<int64_t>() < first || value.get<int64_t>() > last) {
    Refuse(where + " is not a whole number from " + std::to_string(first) + " to " +
           std::to_string(last));
  }
  return static_cast<int>(value.get<int64_t>());
}

std::vector<std::string_view> SlotKeys() {
  std::vector<std::string_view> keys{kSlotKey};
  for (const SlotField& field : kSlotFields) keys.push_back(field.label);
  return keys;
}

void ReadSlots(const Json& slots, ShelfImage& image) {
  if (!slots.is_array()) Refuse("slots is not an array");
  std::set<int> seen;
  for (const Json& entry : slots) {
    RequireKeys(entry, SlotKeys(), "a slot");
    if (!entry.contains(kSlotKey)) Refuse("a slot without its number");
    const int slot = Number(entry[kSlotKey], 1, kSlots, "slot");
    const std::string where = "slot " + std::to_string(slot);
    if (!seen.insert(slot).second) Refuse(where + " given twice");
    for (const SlotField& field : kSlotFields) {
      if (entry.contains(field.label)) {
        image.texts[field.record(slot)] = Text(entry[field.label], where + " " + field.label);
      }
    }
  }
}

void ReadLeftovers(const Json& leftovers, ShelfImage& image) {
  if (!leftovers.is_object()) Refuse("leftover is not an object");
  for (const auto& item : leftovers.items()) {
    const std::string& key = item.key();
    const std::string where = "leftover \"" + key + "\"";
    const bool number = !key.empty() && key.size() <= 3 && key[0] != '0' &&
                        key.find_first_not_of("0123456789") == std::string::npos;
    const int record = number ? std::stoi(key) : 0;
    if (record < 1 || record > kLastRecord) Refuse(where + " is no record number");
    image.leftovers[record] = Text(item.value(), where);
    CheckRecordText(image.texts[record] + image.leftovers[record]);
  }
}

// A record written in full must end within the length, or the file would grow past it.
void RequireWithinLength(const ShelfImage& image) {
  for (int record = 1; record <= kLastRecord; ++record) {
    const size_t used = image.texts[record].size() + image.leftovers[record].size();
    if (used == 0) continue;
    if (RecordStart(record) + kLengthBytes + static_cast<int64_t>(used) > image.length) {
      Refuse("record " + std::to_string(record) + " reaches past the length");
    }
  }
}

ShelfImage ImageOfJson(const Json& doc) {
  std::vector<std::string_view> keys{kLengthKey, kSlotsKey, kLeftoverKey};
  for (const NamedRecord& named : kNamedRecords) keys.push_back(named.key);
  RequireKeys(doc, keys, "the shelf");
  ShelfImage image;
  if (doc.contains(kLengthKey))
    image.length = Number(doc[kLengthKey], 0, kMaxFileLength, kLengthKey);
  for (const NamedRecord& named : kNamedRecords) {
    if (doc.contains(named.key)) image.texts[named.record] = Text(doc[named.key], named.key);
  }
  if (doc.contains(kSlotsKey)) ReadSlots(doc[kSlotsKey], image);
  if (doc.contains(kLeftoverKey)) ReadLeftovers(doc[kLeftoverKey], image);
  RequireWithinLength(image);
  return image;
}

Json ParseJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError{"cannot read " + path};
  try {
    return Json::parse(in);
  } catch (const Json::parse_error& error) {
    const std::string_view what = error.what();
    Refuse(std::string(what.substr(what.find("] ") + 2)));
  }
}

}  // namespace

void Export(bool includeCode) {
  std::cout << JsonOfImage(ReadImage(), includeCode).dump(2, ' ', true) << '\n';
}

void Import(const std::string& jsonPath) {
  WriteImage(ImageOfJson(ParseJson(jsonPath)));
}
