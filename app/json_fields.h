/*
 * Encodes each value as JSON text when it is added and joins the pieces on request. The Add
 * overloads all end in AddRaw, which stores the name beside the encoded value; ToJson walks that
 * list in the order of insertion and quotes the names.
 */
#pragma once
// The headless report: an ordered list of fields, written as one JSON object.

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace qv {

class JsonFields {
public:
    // The caller vouches that encoded is valid JSON, as it is written out unchanged. Names are not
    // compared, so adding one twice writes it twice.
    void AddRaw(const std::string& name, std::string encoded) { fields_.emplace_back(name, std::move(encoded)); }
    void Add(const std::string& name, long long value) { AddRaw(name, std::to_string(value)); }
    // Without this overload an int would convert equally well to long long, double or bool, and
    // the call would be ambiguous.
    void Add(const std::string& name, int value) { Add(name, static_cast<long long>(value)); }
    void Add(const std::string& name, double value) { AddRaw(name, Number(value)); }
    void Add(const std::string& name, bool value) { AddRaw(name, value ? "true" : "false"); }
    void Add(const std::string& name, const std::string& value) { AddRaw(name, Quote(value)); }
    // Without this overload a string literal would pick bool, since pointer to bool is a built-in
    // conversion and beats the one to std::string.
    void Add(const std::string& name, const char* value) { Add(name, std::string(value)); }
    void Add(const std::string& name, const std::vector<std::string>& values) {
        std::string list = "[";
        for (size_t i = 0; i < values.size(); ++i) list += (i ? ", " : "") + Quote(values[i]);
        AddRaw(name, list + "]");
    }

    std::string ToJson() const {
        std::string out = "{";
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (i) out += ", ";
            out += Quote(fields_[i].first) + ": " + fields_[i].second;
        }
        return out + "}";
    }
    // Three decimals: 0.0004 is written as 0.000. JSON has no form for NaN or infinity, so they
    // become null.
    static std::string Number(double value) {
        if (!std::isfinite(value)) return "null";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3f", value);
        return buffer;
    }
    static std::string Quote(const std::string& text) {
        std::string out = "\"";
        // Unsigned, so that the bytes of UTF-8 text from 0x80 up are not negative and don't fall
        // into the control character branch; they are copied as they are.
        for (unsigned char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out + "\"";
    }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace qv
