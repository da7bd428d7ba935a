#pragma once

#include <string>
#include <vector>

namespace assets {

class Library;

// One picture of a class on the contact sheet: a clip shows frame 1 and then its labelled
// frames (and, for a long unlabelled animation, a few frames along it).
struct SheetView {
    std::string className;
    int frame = 1;
    std::string caption;  // what the cell says under the picture
};

// The pictures a contact sheet of the library shows, in order: every display class by name.
std::vector<SheetView> contactSheetViews(const Library& library);

// Draws every display class of the library on one labelled PNG, each cell marking the class's
// registration point, with the sound classes listed by name at the bottom. A class that cannot be
// built gets a cell with the reason instead. False (and a log line) when the file cannot be written.
bool renderContactSheet(const Library& library, const std::string& path);

}  // namespace assets
