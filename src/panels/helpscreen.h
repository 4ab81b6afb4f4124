#pragma once

void HELPSCREEN();
