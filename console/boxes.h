// Keeping and putting back rectangles of the text screen, double-line frames
// and the text-mode playing card.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace console {

// One full screen of cells; saveRect keeps each cell at its own screen place.
extern std::array<uint16_t, kScreenCells> screenShadow;
extern uint16_t cellOffset;

extern int textCardWidth;
extern int textCardHeight;

// The two ways of copying a row of cells, chosen at start-up.
using RowCopy = void (*)(uint16_t* buffer, int count);
extern RowCopy saveRow;
extern RowCopy restoreRow;
void chooseCopyMethod(bool direct);

void setCellOffset(int col, int row);
// Copies between video memory (offset in bytes) and a buffer.
void copyVideoToBuffer(uint16_t offset, uint16_t* buffer, int bytes);
void copyBufferToVideo(const uint16_t* buffer, uint16_t offset, int bytes);
// BIOS method helper: read the character under (row0, col0); the attribute
// comes back in attrOut.
uint8_t readCellBios(int row0, int col0, uint8_t& attrOut);

void saveRect(int x, int y, int w, int h);
void restoreRect(int x, int y, int w, int h);
void saveRectTo(int x, int y, int w, int h, uint16_t* buffer);
void restoreRectFrom(int x, int y, int w, int h, const uint16_t* buffer);

void openBox(int x, int y, int w, int h);
void drawDoubleFrame(int top, int left, int bottom, int right);
void drawFrame(int x, int y, int w, int h);
void drawTextCard(int row, int col, std::string_view rankLabel, std::string_view suitLabel, bool faceUp);

void resetBoxes();

}  // namespace console
