// For clang-tidy only (tests/tidy_check includes it before every source). GCC's <source_location>
// needs a builtin that clang gained in version 15; without it the header declares nothing and
// clang-tidy 14 cannot parse the error report's call sites. This gives it the same type, built
// on the older builtins. Newer clang-tidy uses the library's own, and this file is empty.
#pragma once

#if defined(__clang__) && !__has_builtin(__builtin_source_location)
// NOLINTBEGIN: the standard's names, not ours.
namespace std {
struct source_location {
    // constexpr, not consteval: clang 14 refuses a consteval call as a default argument.
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             unsigned line = __builtin_LINE(),
                                             unsigned column = __builtin_COLUMN()) noexcept {
        source_location where;
        where.fileName = file;
        where.functionName = function;
        where.lineNumber = line;
        where.columnNumber = column;
        return where;
    }
    constexpr const char* file_name() const noexcept { return fileName; }
    constexpr const char* function_name() const noexcept { return functionName; }
    constexpr unsigned line() const noexcept { return lineNumber; }
    constexpr unsigned column() const noexcept { return columnNumber; }

  private:
    const char* fileName = "";
    const char* functionName = "";
    unsigned lineNumber = 0;
    unsigned columnNumber = 0;
};
}  // namespace std
// NOLINTEND
#endif
