// A small terminal for the tests: what a screen shows after the bytes a program wrote to it,
// placed as xterm places them (the wrap at the margin held until the next character, a wide
// character that does not fit going whole to the next row, a combining mark on the character
// before it) and the cursor where it stands.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The columns a character takes: 2, 1, 0 for a combining mark; below 0 for a control.
using colsof = std::function<int(char32_t)>;

class vt {
  public:
    vt(int rows, int cols, colsof width);

    // Takes UTF-8 text and the sequences the program writes: CR, LF (which returns too, as
    // behind a terminal's output processing), BS, TAB, and ESC [ with A B C D H J K m and
    // ? 1049 h / l (the alternate screen, a grid of its own).
    void feed(std::string_view utf8);
    // A new size, as xterm takes it: rows and columns cut or added, nothing reflowed.
    void resize(int rows, int cols);

    // Every row as UTF-8, its trailing blanks dropped.
    std::vector<std::string> rows() const;
    // The rows joined by line ends, the empty ones at the bottom left out.
    std::string text() const;
    int row() const { return row_; }
    int col() const { return col_; }
    // The cursor stands on the last column after a character written there: the next one goes
    // to the next row.
    bool pending() const { return pending_; }

  private:
    struct cell {
        std::string text = " "; // the character and the marks on it; "" for a wide one's right
        int cols = 1;
    };
    using grid = std::vector<std::vector<cell>>;
    grid& screen() { return alt_ ? altgrid_ : main_; }
    const grid& screen() const { return alt_ ? altgrid_ : main_; }
    void put(char32_t cp, std::string_view bytes);
    void linefeed();
    void blank(int row, int col); // a cell emptied, with the other half of a wide character
    void csi(std::string_view params, char final);
    int rows_, cols_;
    colsof width_;
    grid main_, altgrid_;
    bool alt_ = false;
    int row_ = 0, col_ = 0;
    bool pending_ = false; // written at the last column: the next character wraps first
};
