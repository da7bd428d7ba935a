#pragma once

namespace smudge {

class RecordFields;

// A record that the object storage keeps by value: its class alias and its public fields by name.
// The storage rebuilds one by creating an empty instance of the registered class and assigning
// the stored fields to it, so every record is constructible without arguments.
class Record {
public:
    virtual ~Record() = default;

    // Hands every stored field to `fields` by name, the base class's fields first. The names are
    // the stored format: renaming one makes older stores read back without it.
    virtual void fields(RecordFields& fields) = 0;
};

}  // namespace smudge
