#pragma once

void CONFIGEDIT();
void NEWCODE();
