/*
 * Turns the command line into an Options value and supplies the help text. parse walks the
 * arguments once from left to right, and its helpers value and number share the loop's index, so a
 * flag that takes a value also consumes the argument after it. A rule about a single flag is
 * checked in that flag's branch, a rule that joins two flags after the loop. An error leaves by
 * exception, so a half-filled Options is never returned. usage is separate text that parse does
 * not consult, so a new or changed flag has to be entered in both.
 */
#include "host/Options.h"

#include <sstream>
#include <stdexcept>

namespace host {
namespace {

// "none", or camera positions separated by commas.
std::vector<CameraPosition> parseCameras(const std::string& list) {
    // The order given is kept and repeats are not merged: "back,front" gives back first, and
    // "front,front" gives two front cameras.
    std::vector<CameraPosition> positions;
    // An empty list means no cameras at all, which differs from Options::cameras being unset.
    // "none" counts only as the whole list; in "none,front" it is refused as an unknown name.
    if (list == "none") return positions;
    std::istringstream in(list);
    // An empty name between commas, as in "front,,back", is refused by the last branch. A comma at
    // the very end yields no further name, so "front," reads as "front".
    for (std::string name; std::getline(in, name, ',');) {
        if (name == "front")
            positions.push_back(CameraPosition::Front);
        else if (name == "back")
            positions.push_back(CameraPosition::Back);
        else
            throw std::invalid_argument("--cameras takes none or front and back separated by commas, not " +
                                        list);
    }
    // Only an empty argument gets here, since getline then yields no name and the loop body never
    // runs.
    if (positions.empty())
        throw std::invalid_argument("--cameras takes none or front and back separated by commas");
    return positions;
}

}  // namespace

// Flags are matched by their exact spelling with the value as a separate argument, so "--dpi=96"
// is an unknown flag. A repeated flag overwrites the earlier one: "--os A --os B" leaves B.
Options Options::parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the shared index onto the value, so the loop's own increment then lands on the
        // next flag. It must be called just once for each value. The reference `a` still names the
        // flag afterwards, which the error messages rely on.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + a);
            return args[++i];
        };
        auto number = [&]() -> double {
            // Fetched outside the try, so that a missing value keeps its own message instead of
            // being reported as a bad number.
            const std::string v = value();
            try {
                return std::stod(v);
            } catch (const std::exception&) {
                throw std::invalid_argument(a + " takes a number, not " + v);
            }
        };
        if (a == "--screen") {
            std::string v = value();
            // For "1024x768" the x is at index 4, so the width is read from "1024" and the height
            // from the text after index 4, "768".
            auto x = v.find('x');
            try {
                // Thrown only to reach the catch below, so a missing x gets the same message as a
                // size that stoi cannot read.
                if (x == std::string::npos) throw std::invalid_argument(v);
                o.screenWidth = std::stoi(v.substr(0, x));
                o.screenHeight = std::stoi(v.substr(x + 1));
            } catch (const std::exception&) {
                throw std::invalid_argument("--screen takes WIDTHxHEIGHT, not " + v);
            }
            // Kept outside the try, where the catch would replace this message with the one about
            // the format. "0x768" parses and is refused here.
            if (*o.screenWidth <= 0 || *o.screenHeight <= 0)
                throw std::invalid_argument("--screen takes positive sizes");
        } else if (a == "--dpi") {
            o.dpi = number();
            if (*o.dpi <= 0) throw std::invalid_argument("--dpi takes a positive number");
        } else if (a == "--os") {
            o.os = value();
        } else if (a == "--data-dir") {
            // Paths are stored as text. Nothing is opened or looked up during parsing, here or for
            // the script, sheet, log and print flags, so a bad path is not reported from here.
            o.dataDir = value();
        } else if (a == "--fullscreen") {
            // A switch takes no value: in "--fullscreen true" the word "true" is read as the next
            // flag and refused.
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--asset-sheet") {
            o.assetSheet = value();
        } else if (a == "--analytics-log") {
            o.analyticsLog = value();
        } else if (a == "--sound-log") {
            o.soundLog = value();
        } else if (a == "--seed") {
            std::string v = value();
            // Receives how many characters stoull consumed, so that trailing text can be told from
            // a whole number: "42x" gives 2 of 3 and is refused.
            std::size_t used = 0;
            try {
                o.seed = std::stoull(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // Zero marks a failed conversion, including an empty value or one too large for 64
            // bits. The minus sign needs its own test because stoull accepts "-1" and wraps it
            // round to the largest value.
            if (used == 0 || used != v.size() || v[0] == '-')
                throw std::invalid_argument("--seed takes a whole number, not " + v);
        } else if (a == "--cameras") {
            o.cameras = parseCameras(value());
        } else if (a == "--no-photo-library") {
            o.photoLibrary = false;
        } else if (a == "--no-sound") {
            o.sound = false;
        } else if (a == "--web-host") {
            // rfind with position 0 can match only at the start, so these are prefix tests. They
            // are case-sensitive, and the rest of the address is not examined.
            o.webHost = value();
            if (o.webHost->rfind("http://", 0) != 0 && o.webHost->rfind("https://", 0) != 0)
                throw std::invalid_argument("--web-host takes an http or https address, not " + *o.webHost);
        } else if (a == "--language") {
            // The code is not checked here, since LanguageChoice::resolve passes over a language
            // the app does not speak and tries the next source. A typing slip therefore does not
            // stop the start.
            o.language = value();
        } else if (a == "--browser-log") {
            o.browserLog = value();
        } else if (a == "--print-to") {
            o.printTo = value();
        } else if (a == "--check-redraw") {
            o.checkRedraw = true;
        } else if (a == "--check-text-fit") {
            o.checkTextFit = true;
        } else if (a == "--check-translated") {
            o.checkTranslated = true;
        } else if (a == "--show-redraw") {
            o.showRedraw = true;
        } else if (a == "--log-latency") {
            o.logLatency = true;
        } else if (a == "--script-scale") {
            o.scriptScale = number();
            // Written as a negated comparison so that "nan", which stod accepts, is refused too:
            // it fails every comparison. 16 itself is allowed.
            if (!(o.scriptScale > 0) || o.scriptScale > 16)
                throw std::invalid_argument("--script-scale takes a number above 0 and up to 16");
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later on the line still throws even
            // when help was asked for.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            // The app takes no positional arguments, so a stray file name ends up here as well.
            throw std::invalid_argument("unknown flag " + a + " (see --help)");
        }
    }
    // Tested after the loop because the two flags may come in either order.
    if (o.script && !o.headless) throw std::invalid_argument("--script runs only with --headless");
    return o;
}

std::string Options::usage(const std::string& defaultDataDir) {
    // Adjacent literals are joined into one, so a piece without \n runs on into the next and is
    // still the same line of help. The order of sources and the language codes given here repeat
    // what other code decides, so they must be changed along with it.
    return "Usage: smudge [flags]\n"
           "  --screen WxH          emulate a screen of W x H pixels (default 1024x768)\n"
           "  --dpi N               emulate a screen of N dots per inch\n"
           "  --os TEXT             emulate an operating system, e.g. \"iPhone OS 6.1\" or \"Android\"\n"
           "  --data-dir DIR        the app's private storage directory (headless: a fresh temporary one)\n"
           "  --fullscreen          open the window full screen (Ctrl+Q, or \"Salir\" on the parents' page, "
           "quits)\n"
           "  --headless            run without a window or audio device, on virtual time\n"
           "  --script FILE         with --headless: run the commands of FILE, then exit\n"
           "  --asset-sheet FILE    render every asset of the library to a contact sheet PNG and exit\n"
           "  --analytics-log FILE  append every analytics hit to FILE, one JSON object a line\n"
           "  --sound-log FILE      append every sound started to FILE: the clock's ms and its class\n"
           "  --seed N              fix the random generator, so a run repeats\n"
           "  --cameras LIST        synthetic cameras instead of the real ones: none, or front and back\n"
           "                        separated by commas (e.g. front,back)\n"
           "  --no-photo-library    emulate a device without a photo library\n"
           "  --no-sound            no music and no sound effects in this run (the parents' page keeps\n"
           "                        the lasting choice)\n"
           "  --web-host URL        the share server, e.g. http://127.0.0.1:8080 (else $SMUDGE_WEB_HOST, "
           "else\n"
           "                        share/web_host in smudge.conf, the user's or the system's, else the\n"
           "                        build's setting)\n"
           "  --language CODE       the language the app speaks: es, en, fr, de, it, pt_BR or ca (else\n"
           "                        $SMUDGE_LANGUAGE, else ui/language in smudge.conf, the user's or the\n"
           "                        system's, else the desktop's language, else es)\n"
           "  --browser-log FILE    append each address the app would open in the browser to FILE, instead\n"
           "                        of opening it (headless runs never open a browser)\n"
           "  --print-to FILE.pdf   print pictures into FILE.pdf instead of showing the print dialog "
           "(headless\n"
           "                        runs print nothing without it)\n"
           "  --check-redraw        render every frame both where it changed and whole, and stop at the\n"
           "                        first pixel that differs, naming the object drawn there (exit status 1)\n"
           "  --check-text-fit      stop at the first text shown that does not fit its box, naming its "
           "field\n"
           "                        (exit status 1)\n"
           "  --check-translated    stop at the first text shown in Spanish that the language spoken\n"
           "                        translates, naming its field (exit status 1)\n"
           "  --show-redraw         outline the rectangles each frame draws again, over the picture and in\n"
           "                        shots\n"
           "  --log-latency         in a window: log, for each pointer event that changes the picture, the\n"
           "                        milliseconds from the event's timestamp to the frame that shows it\n"
           "  --script-scale F      with --script: multiply the script's X Y points by F (a script written\n"
           "                        for 1024x768 run on --screen 2048x1536 takes 2)\n"
           "  --version             the app's name and version\n"
           "  --help                this list\n"
           "\n"
           "Saved pictures are kept in " +
           defaultDataDir +
           "\n"
           "(the XDG data directory; --data-dir DIR keeps them elsewhere).\n";
}

}  // namespace host
