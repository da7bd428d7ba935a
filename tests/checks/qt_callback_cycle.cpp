// Leaks a shared_ptr cycle from inside a Qt timer's callback. The leak checker must report it: a
// suppression that names all of a Qt library would hide every leak made in a network reply, a
// media event or a timer, which all run beneath Qt's frames.
#include <QCoreApplication>
#include <QTimer>

#include <array>
#include <memory>

namespace {

struct Link {
    std::shared_ptr<Link> next;
    std::array<char, 2048> payload{};
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, &app, [&app] {
        auto first = std::make_shared<Link>();
        auto second = std::make_shared<Link>();
        first->next = second;
        second->next = first;
        app.quit();
    });
    return app.exec();
}
