/*
 * Gathers pasted bytes into one capped text; afterCr_ lives between calls, so a CR LF pair split
 * across two reads still gives one line end.
 */
#include "tui/drivers/bracketed_paste.h"

namespace tui {

void PasteText::append(char c) {
  if (text_.size() < maxBytes) text_ += c;
}

void PasteText::addChar(std::uint8_t ch) {
  // Text in between parts CR from LF.
  afterCr_ = false;
  if (ch >= 32) append(static_cast<char>(ch));
}

void PasteText::addControl(std::uint8_t b) {
  const bool lf = b == '\n';
  if (lf && afterCr_) {  // the LF of a CR LF pair
    afterCr_ = false;
    return;
  }
  afterCr_ = b == '\r';
  if (lf || afterCr_)
    append('\n');
  else if (b == '\t')
    append('\t');
}

std::string PasteText::take() {
  std::string out;
  out.swap(text_);
  afterCr_ = false;
  return out;
}

}  // namespace tui
