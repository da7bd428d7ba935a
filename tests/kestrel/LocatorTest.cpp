/*
 * Checks how Locator stores a constant, a type or a singleton under a key and what a lookup of
 * that key returns. The main test is a table: each case fills a fresh Locator, notes the message
 * if the registration is refused, then looks IService up twice to see which object comes back and
 * whether it is shared. The small service types differ in whether they implement IService and in
 * what their construction leaves behind. The later tests cover keys without a contract, the moment
 * a singleton is built, and lookups made from a constructor.
 */
#include "kestrel/Locator.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace kestrel {
namespace {

struct IService {
    virtual ~IService() = default;
    virtual std::string name() const = 0;
};
struct Alpha : IService {
    std::string name() const override { return "Alpha"; }
};
struct Beta : IService {
    std::string name() const override { return "Beta"; }
};
// The virtual destructor makes the type polymorphic, so a pointer to it can be tested at run time
// for also being an IService.
struct Unrelated {
    virtual ~Unrelated() = default;
};
// An IService that was handed over as something else.
struct Disguised : Unrelated, IService {
    std::string name() const override { return "Disguised"; }
};
// Counts constructions across the whole program run, so a test has to reset the counter before
// relying on it.
struct Counted : Unrelated {
    Counted() { ++built; }
    static inline int built = 0;
};

// What two lookups of IService give: the name of the service and whether both are one object,
// or the message of the error.
struct Outcome {
    std::string found;
    bool sameObject = false;
    std::string error;
};

// Both lookups share one try block: if either throws, the result holds only the message, with an
// empty name and sameObject false.
Outcome lookTwice(ILocator& locator) {
    try {
        auto first = locator.GetService<IService>();
        auto second = locator.GetService<IService>();
        return {first->name(), first == second, ""};
    } catch (const std::exception& e) {
        return {"", false, e.what()};
    }
}

const std::string SomethingWrong =
    "type is registered but something wrong happened. If you got to this Error, you should probably not be "
    "using "
    "this class :(";

TEST(LocatorTest, RegistrationsAndLookups) {
    struct Case {
        const char* what;
        std::function<void(ILocator&)> registrations;
        // Empty when the registration is expected to go through.
        std::string registrationError;
        Outcome expected;
    };
    const Case cases[] = {
        {"nothing registered", [](ILocator&) {}, "", {"", false, "Type not registered"}},
        {"a constant is itself every time",
         [](ILocator& l) { l.RegisterConstant<IService>(std::make_shared<Alpha>()); },
         "",
         {"Alpha", true, ""}},
        {"a type gives a new object every time",
         [](ILocator& l) { l.Register<Alpha, IService>(); },
         "",
         {"Alpha", false, ""}},
        {"a singleton is built once",
         [](ILocator& l) { l.RegisterSingleton<Alpha, IService>(); },
         "",
         {"Alpha", true, ""}},
        {"a constant twice",
         [](ILocator& l) {
             // The second constant is refused and the first stays in force, so the lookups still
             // give Alpha.
             l.RegisterConstant<IService>(std::make_shared<Alpha>());
             l.RegisterConstant<IService>(std::make_shared<Beta>());
         },
         "type is already registered",
         {"Alpha", true, ""}},
        {"a constant over a type",
         [](ILocator& l) {
             // The refusal also leaves a registered type untouched: lookups go on building a new
             // Alpha each time.
             l.Register<Alpha, IService>().RegisterConstant<IService>(std::make_shared<Beta>());
         },
         "type is already registered",
         {"Alpha", false, ""}},
        {"a constant over a singleton",
         [](ILocator& l) {
             l.RegisterSingleton<Alpha, IService>().RegisterConstant<IService>(std::make_shared<Beta>());
         },
         "type is already registered",
         {"Alpha", true, ""}},
        {"a type replaces a constant",
         [](ILocator& l) {
             // The rule is one-sided. A constant may not displace an earlier entry, but a type or
             // a singleton replaces what was there without an error.
             l.RegisterConstant<IService>(std::make_shared<Alpha>()).Register<Beta, IService>();
         },
         "",
         {"Beta", false, ""}},
        {"a singleton replaces a type, the last one winning",
         [](ILocator& l) {
             // Beta is displaced in turn, so the result is Alpha again, now as one shared object.
             l.Register<Alpha, IService>().Register<Beta, IService>().RegisterSingleton<Alpha, IService>();
         },
         "",
         {"Alpha", true, ""}},
        {"a constant handed over as another type but being one",
         [](ILocator& l) {
             // The pointer's static type has no link to IService; only the object behind it does.
             // The lookup must therefore judge the object and not the type it was handed over as.
             l.RegisterConstant<IService>(std::shared_ptr<Unrelated>(std::make_shared<Disguised>()));
         },
         "",
         {"Disguised", true, ""}},
        {"a constant that is not of its key",
         [](ILocator& l) { l.RegisterConstant<IService>(std::make_shared<Unrelated>()); },
         "",
         {"", false, SomethingWrong}},
        {"an empty constant",
         [](ILocator& l) { l.RegisterConstant<IService>(std::shared_ptr<Alpha>()); },
         "",
         {"", false, SomethingWrong}},
        {"a singleton whose class breaks its contract",
         [](ILocator& l) { l.RegisterSingleton<Unrelated, IService>(); },
         "",
         {"", false, "type must implement contract"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Locator locator;
        std::string registrationError;
        try {
            // Only invalid_argument is caught, so a registration that fails in another way fails
            // the test instead of being compared.
            c.registrations(locator);
        } catch (const std::invalid_argument& e) {
            registrationError = e.what();
        }
        EXPECT_EQ(registrationError, c.registrationError);
        // Runs after a refused registration too, which shows that the earlier entry survived it.
        auto outcome = lookTwice(locator);
        EXPECT_EQ(outcome.found, c.expected.found);
        EXPECT_EQ(outcome.sameObject, c.expected.sameObject);
        EXPECT_EQ(outcome.error, c.expected.error);
    }
}

TEST(LocatorTest, ClassesWithoutContractAreFoundUnderThemselves) {
    Locator locator;
    locator.Register<Alpha>().RegisterSingleton<Beta>();
    EXPECT_EQ(locator.GetService<Alpha>()->name(), "Alpha");
    EXPECT_EQ(locator.GetService<Beta>(), locator.GetService<Beta>());
    // Alpha and Beta both implement IService, but the key is the class that was registered, so the
    // interface finds nothing.
    EXPECT_THROW(locator.GetService<IService>(), std::runtime_error);
}

TEST(LocatorTest, SingletonIsBuiltAtItsFirstLookupAndRetriedAfterAFailure) {
    Locator locator;
    Counted::built = 0;
    locator.RegisterSingleton<Counted>();
    // Registering alone builds nothing; the first lookup does, and the second reuses that object.
    EXPECT_EQ(Counted::built, 0);
    locator.GetService<Counted>();
    locator.GetService<Counted>();
    EXPECT_EQ(Counted::built, 1);

    // The contract is broken at every lookup, and every lookup builds again.
    locator.RegisterSingleton<Counted, IService>();
    EXPECT_THROW(locator.GetService<IService>(), std::runtime_error);
    EXPECT_THROW(locator.GetService<IService>(), std::runtime_error);
    // One object from the working registration plus one for each failed lookup: 1 + 2 = 3. A
    // failure is not remembered, and the object is built before the contract is found broken.
    EXPECT_EQ(Counted::built, 3);
}

// A singleton may look up, while it is built, a service registered after it.
struct NeedsAlpha : IService {
    // Looks Alpha up during construction, so lookup must point to a live locator before the first
    // lookup of this service.
    NeedsAlpha() : alpha(lookup->GetService<Alpha>()) {}
    std::string name() const override { return "NeedsAlpha with " + alpha->name(); }
    std::shared_ptr<Alpha> alpha;
    // Not owned; the test points it at its local locator.
    static inline ILocator* lookup = nullptr;
};

TEST(LocatorTest, SingletonFindsServicesRegisteredAfterIt) {
    Locator locator;
    NeedsAlpha::lookup = &locator;
    // Alpha is registered second on purpose: had the singleton been built at registration, its
    // constructor would have found no Alpha.
    locator.RegisterSingleton<NeedsAlpha, IService>().RegisterConstant<Alpha>(std::make_shared<Alpha>());
    // This lookup starts a second one on the same locator from inside the constructor, so
    // GetService has to cope with being entered again.
    EXPECT_EQ(locator.GetService<IService>()->name(), "NeedsAlpha with Alpha");
    EXPECT_EQ(locator.GetService<IService>(), locator.GetService<IService>());
}

}  // namespace
}  // namespace kestrel
