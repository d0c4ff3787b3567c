/*
 * Reads a statistical reference dataset from its text file into vectors of observations and
 * certified results. All lines are loaded first, because the start of the data is found by the
 * last heading; lines above it are then matched against the patterns for results, and lines below
 * it as pairs of numbers.
 */
#pragma once
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// A dataset of the NIST Statistical Reference Datasets as its .dat file gives it: the
// observations and the certified values (for nonlinear problems also both starts).
struct NistDataset {
    std::vector<double> X, Y;
    std::vector<double> Certified, CertifiedSd; // B0, B1 ... or b1, b2 ...
    // Filled together with the certified values, so equal indices mean the same parameter.
    std::vector<double> Start1, Start2;          // nonlinear only
    double ResidualSd = 0;
    // -1 lies outside the range of R² and marks a file that gives none.
    double RSquared = -1; // linear only
};

inline NistDataset ReadNist(const std::string& path) {
    // A file that cannot be opened yields no lines, and so an empty dataset with the default
    // values. Binary mode may leave a carriage return at the end of a line, removed below.
    std::ifstream in(path, std::ios::binary);
    NistDataset d;
    // The exponent group does not capture, so each number adds exactly one match and m[1], m[2]
    // count the columns.
    const std::string num = R"(([-+]?[0-9.]+(?:[Ee][-+]?[0-9]+)?))";
    const std::regex linear("^\\s*B[0-9]+\\s+" + num + "\\s+" + num + "\\s*$");
    const std::regex nonlinear("^\\s*b[0-9]+\\s*=\\s*" + num + "\\s+" + num + "\\s+" + num + "\\s+" + num + "\\s*$");
    const std::regex sd("^\\s*(?:Residual\\s+)?Standard Deviation:?\\s+" + num + "\\s*$");
    const std::regex r2("^\\s*R-Squared\\s+" + num + "\\s*$");
    const std::regex pair("^\\s*" + num + "\\s+" + num + "\\s*$");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // Without a heading this stays past the end and no line is taken as data.
    size_t dataFrom = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("Data:", 0) == 0) dataFrom = i + 1; // the last "Data:" heads the columns
    std::smatch m;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (i >= dataFrom) {
            if (std::regex_match(l, m, pair)) {
                // The files list y before x. Lines that are not exactly two numbers are skipped.
                d.Y.push_back(std::stod(m[1]));
                d.X.push_back(std::stod(m[2]));
            }
        } else if (std::regex_match(l, m, nonlinear)) {
            d.Start1.push_back(std::stod(m[1]));
            d.Start2.push_back(std::stod(m[2]));
            d.Certified.push_back(std::stod(m[3]));
            d.CertifiedSd.push_back(std::stod(m[4]));
        } else if (std::regex_match(l, m, linear)) {
            d.Certified.push_back(std::stod(m[1]));
            d.CertifiedSd.push_back(std::stod(m[2]));
        } else if (std::regex_match(l, m, sd)) {
            d.ResidualSd = std::stod(m[1]);
        } else if (std::regex_match(l, m, r2)) {
            d.RSquared = std::stod(m[1]);
        }
    }
    return d;
}
