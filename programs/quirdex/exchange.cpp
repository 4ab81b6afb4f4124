// SPDX-License-Identifier: GPL-2.0-or-later
// export and import: the whole shelf as JSON.
//
//   {"length": 46976,                      the file's length in bytes
//    "homeDrive": "C", "homeDirectory": "\\home\\me", "accessCode": "é",
//    "slots": [{"slot": 1, "name": "WORD", "drive": "C", "directory": "wp",
//               "command": "wp"}, ...],     only slots with a field set
//    "leftover": {"17": "..."}}            bytes left behind a text, by record
//
// The access code and what an older code left behind it are written only when asked
// for (export --include-code): the tool shows no code unless its user says so.
//
// Texts are written as the characters their bytes stand for in code page 437, one
// character a byte, the control bytes as \u escapes. On import every key but "slot" may
// be left out: what is missing is empty, and the file is made as long as all 367 records.
// A file that ends inside a record or its length reads, and is exported, as if the
// missing bytes were 0; with the length the import gives back the same file.
#include <algorithm>
#include <iostream>
#include <set>
#include <string_view>
#include <vector>

#include "bookslot.h"
#include "image.h"
#include "jsonread.h"
#include "latin.h"
#include "quirdex.h"
#include "shelffile/accesscode.h"
#include "terminal.h"
#include "video/codepage.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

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
// The JSON library writes the other control characters as escapes, but not this one.
constexpr std::string_view kDelete = "\x7f";
constexpr std::string_view kDeleteEscape = "\\u007f";

OrderedJson SlotJson(int slot, const ShelfImage& image) {
  OrderedJson entry{{kSlotKey, slot}};
  for (const SlotField& field : kSlotFields) {
    entry[field.label] = machine::TextToUtf8(image.texts[field.record(slot)]);
  }
  return entry;
}

OrderedJson JsonOfImage(const ShelfImage& image, bool includeCode) {
  OrderedJson doc{{kLengthKey, image.length}};
  for (const NamedRecord& named : kNamedRecords) {
    if (named.record == kAccessCodeRecord && !includeCode) continue;
    doc[named.key] = machine::TextToUtf8(image.texts[named.record]);
  }
  doc[kSlotsKey] = OrderedJson::array();
  for (int slot = 1; slot <= kSlots; ++slot) {
    const bool used = std::ranges::any_of(kSlotFields, [&](const SlotField& field) {
      return !image.texts[field.record(slot)].empty();
    });
    if (used) doc[kSlotsKey].push_back(SlotJson(slot, image));
  }
  doc[kLeftoverKey] = OrderedJson::object();
  for (int record = 1; record <= kLastRecord; ++record) {
    if (record == kAccessCodeRecord && !includeCode) continue;
    if (!image.leftovers[record].empty()) {
      doc[kLeftoverKey][std::to_string(record)] = machine::TextToUtf8(image.leftovers[record]);
    }
  }
  return doc;
}

// The export's text with every DEL written as an escape: in JSON a raw byte 127 can only
// stand inside a string.
std::string EscapeDeletes(std::string text) {
  for (size_t at = text.find(kDelete); at != std::string::npos; at = text.find(kDelete, at)) {
    text.replace(at, kDelete.size(), kDeleteEscape);
  }
  return text;
}

void RequireKeys(const Json& object, const std::vector<std::string_view>& known,
                 const std::string& where) {
  if (!object.is_object()) RefuseJson(where + " is not an object");
  for (const auto& item : object.items()) {
    if (std::ranges::find(known, item.key()) == known.end()) {
      RefuseJson(where + ": unknown key \"" + item.key() + "\"");
    }
  }
}

std::string Text(const Json& value, const std::string& where) {
  if (!value.is_string()) RefuseJson(where + " is not a string");
  const std::string& characters = value.get_ref<const std::string&>();
  std::string text;
  if (rawBytes) {
    text = BytesOfLatin(characters, where);
  } else if (!machine::Utf8ToText(characters, text)) {
    RefuseJson(where + ": a character that code page 437 cannot write");
  }
  RequireRecordRoom(text, where);
  return text;
}

// The JSON library keeps a number without a sign as unsigned, one with a minus as signed.
int Number(const Json& value, int64_t first, int64_t last, const std::string& where) {
  const bool inRange = value.is_number_unsigned()
                           ? value.get<uint64_t>() >= static_cast<uint64_t>(first) &&
                                 value.get<uint64_t>() <= static_cast<uint64_t>(last)
                           : value.is_number_integer() && value.get<int64_t>() >= first &&
                                 value.get<int64_t>() <= last;
  if (!inRange) {
    RefuseJson(where + " is not a whole number from " + std::to_string(first) + " to " +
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
  if (!slots.is_array()) RefuseJson("slots is not an array");
  std::set<int> seen;
  for (const Json& entry : slots) {
    RequireKeys(entry, SlotKeys(), "a slot");
    if (!entry.contains(kSlotKey)) RefuseJson("a slot without its number");
    const int slot = Number(entry[kSlotKey], 1, kSlots, "slot");
    const std::string where = "slot " + std::to_string(slot);
    if (!seen.insert(slot).second) RefuseJson(where + " given twice");
    for (const SlotField& field : kSlotFields) {
      if (entry.contains(field.label)) {
        image.texts[field.record(slot)] = Text(entry[field.label], where + " " + field.label);
      }
    }
  }
}

void ReadLeftovers(const Json& leftovers, ShelfImage& image) {
  if (!leftovers.is_object()) RefuseJson("leftover is not an object");
  for (const auto& item : leftovers.items()) {
    const std::string& key = item.key();
    const std::string where = "leftover \"" + key + "\"";
    const bool number = !key.empty() && key.size() <= 3 && key[0] != '0' &&
                        key.find_first_not_of("0123456789") == std::string::npos;
    const int record = number ? std::stoi(key) : 0;
    if (record < 1 || record > kLastRecord) RefuseJson(where + " is no record number");
    image.leftovers[record] = Text(item.value(), where);
    RequireRecordRoom(image.texts[record] + image.leftovers[record], where);
  }
}

ShelfImage ImageOfJson(const Json& doc) {
  std::vector<std::string_view> keys{kLengthKey, kSlotsKey, kLeftoverKey};
  for (const NamedRecord& named : kNamedRecords) keys.push_back(named.key);
  RequireKeys(doc, keys, "the shelf");
  ShelfImage image;
  if (doc.contains(kLengthKey)) {
    image.length = Number(doc[kLengthKey], 0, kMaxFileLength, kLengthKey);
  }
  for (const NamedRecord& named : kNamedRecords) {
    if (doc.contains(named.key)) image.texts[named.record] = Text(doc[named.key], named.key);
  }
  if (!OpensTheGate(image.texts[kAccessCodeRecord])) {
    RefuseJson("accessCode is not one key: the access gate could never open");
  }
  if (doc.contains(kSlotsKey)) ReadSlots(doc[kSlotsKey], image);
  if (doc.contains(kLeftoverKey)) ReadLeftovers(doc[kLeftoverKey], image);
  if (const int record = RecordPastLength(image); record != 0) {
    RefuseJson("record " + std::to_string(record) + " reaches past the length");
  }
  return image;
}

}  // namespace

void Export(bool includeCode) {
  const ShelfImage image = ReadImage();
  if (includeCode && !OpensTheGate(image.texts[kAccessCodeRecord])) {
    std::cerr << "quirdex: the access code is not one key, which import refuses; "
                 "quirdex code --set mends it\n";
  }
  std::cout << EscapeDeletes(JsonOfImage(image, includeCode).dump(2)) << '\n';
}

void Import(const std::string& jsonPath) {
  WriteImage(ImageOfJson(ReadJson(jsonPath)));
}
