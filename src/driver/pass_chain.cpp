// The fixed chain of passes, from the source text to the memory image. Every pass reports its
// own faults and goes on, so the chain always runs to its end.
#include "driver.h"

#include <iostream>
#include <utility>

#include "encoder.h"
#include "line_table.h"
#include "records.h"
#include "source.h"
#include "variables.h"

std::string RunPasses(std::string sourceText) {
  std::cout << "Parsing this string...\n\n";
  sourceText = RemoveEmptyLines(std::move(sourceText));
  SOURCE parsed = FileToStruct(std::move(sourceText));
  std::cout << "Showing contents of SOURCE data structure \"sParsedData\":\n\n";
  ShowSource(parsed);

  VART vart;
  std::cout << "\nFinding constant labels...\n";
  const LUT constants = FindConstants(parsed);
  std::cout << "\nShowing the table of found constants:\n\n";
  ShowLut(constants);

  std::cout << "\nExtracting program body...\n";
  // The parsed table is not read again: the body takes its part arrays.
  SOURCE body = CodeExtractor(std::move(parsed));
  // Constants go in before the labels are counted, so declarations may be sized by them.
  std::cout << "\nSubstituting constant labels with actual values...\n";
  body = SubstituteLabels(std::move(body), constants);
  std::cout << "\nCreating look-up table of labels...\n";
  const LUT labels = FindLabels(body, vart);
  std::cout << "\nShowing look-up table of labels:\n\n";
  ShowLut(labels);
  std::cout << "\nShowing variable reservations:\n\n";
  ShowVart(vart);
  std::cout << "\nShowing the body of program:\n\n";
  ShowSource(body);

  std::cout << "\nSubstituting labels with actual addresses...\n";
  body = SubstituteLabels(std::move(body), labels);
  std::cout << "\nShowing the body of program with substituted labels:\n\n";
  ShowSource(body);
  std::cout << "\nSubstituting variable declarations with data...\n";
  body = InsertVariables(std::move(body), vart);
  std::cout << "\nShowing the body of program after adding variable data:\n\n";
  ShowSource(body);

  std::cout << "\nAssembling the code:\n\n";
  return Assemble(std::move(body));
}
