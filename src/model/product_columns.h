#pragma once

#include <array>

#include <QString>

// The columns of laptop_adatbazis in table order (the order of a full-row INSERT and
// of the column indexes 0..41 the main window's selectors use), with their captions.
namespace model {

struct ProductColumn {
    const char* name;
    const char* caption; // UTF-8
};

inline constexpr int productColumnCount = 42;

extern const std::array<ProductColumn, productColumnCount> productColumns;

QString productColumnName(int index);
QString productColumnCaption(int index);

} // namespace model
