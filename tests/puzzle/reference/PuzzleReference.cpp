/*
 * Works out the truth of a puzzle directly from its condition templates, with a third value for
 * what is still undecided. Templates and cross terms go through TSpaceBuilder into trees of nodes,
 * which SpaceValue and NodeValue evaluate by calling each other: a space is the disjunction of its
 * nodes, a cross negates its inside. A partial assignment may already decide a function, so the
 * searches behind TrueLetterSets and FindDifference can leave out whole branches. Each search
 * changes a single assignment in place as it descends through the letters.
 */
#include "tests/puzzle/reference/PuzzleReference.h"

#include <algorithm>
#include <stdexcept>

namespace {

TTruth Not(TTruth Value) {
  switch (Value) {
  case TTruth::False:
    return TTruth::True;
  case TTruth::True:
    return TTruth::False;
  default:
    return TTruth::Unknown;
  }
}

// Adds one more disjunct to Value: true wins, unknown beats false.
void OrInto(TTruth& Value, TTruth Disjunct) {
  if (Value == TTruth::True || Disjunct == TTruth::True) {
    Value = TTruth::True;
  } else if (Disjunct == TTruth::Unknown) {
    Value = TTruth::Unknown;
  }
}

// De Morgan on top of OrInto: "x and y" is "not (not x or not y)". False and unknown gives false,
// because the negated value is already true; true and unknown gives unknown.
void AndInto(TTruth& Value, TTruth Conjunct) {
  TTruth negated = Not(Value);
  OrInto(negated, Not(Conjunct));
  Value = Not(negated);
}

// Counts per listed letter. With a true, b false and c unknown, "abc" is still unknown, since c
// may yet become a second true letter.
TTruth ExactlyOneValue(const std::string& Letters, const TAssignment& Assignment) {
  int trueCount = 0;
  int unknownCount = 0;
  for (char letter : Letters) {
    trueCount += Assignment[letter] == TTruth::True ? 1 : 0;
    unknownCount += Assignment[letter] == TTruth::Unknown ? 1 : 0;
  }
  // Two true letters decide the block whatever the unknown ones become. The second test covers
  // both an empty list and letters that are all false.
  if (trueCount > 1 || trueCount + unknownCount == 0) {
    return TTruth::False;
  }
  // The sum is at least 1 here, so with no unknown letter left exactly one is true.
  return unknownCount == 0 ? TTruth::True : TTruth::Unknown;
}

TTruth NodeValue(const TNode& Node, const TAssignment& Assignment) {
  switch (Node.Kind) {
  case TNode::TKind::Letter:
    return Assignment[Node.Letter];
  case TNode::TKind::Cross:
    // An empty cross is true, because the empty space inside it is false.
    return Not(SpaceValue(Node.Inside, Assignment));
  default:
    return ExactlyOneValue(Node.Letters, Assignment);
  }
}

// Keeps the order of first appearance, which later becomes the order in which the searches assign
// the letters.
void AddLetter(char Letter, std::string& Letters) {
  if (Letters.find(Letter) == std::string::npos) {
    Letters += Letter;
  }
}

TNode LetterNode(char Letter) {
  return {TNode::TKind::Letter, Letter, {}, {}};
}

// Builds nested spaces while a text is read from left to right: the innermost open cross is on
// top.
class TSpaceBuilder {
public:
  // The outermost space is there from the start, so FOpen holds one space more than there are open
  // crosses.
  TSpaceBuilder() : FOpen(1) {}

  void Add(TNode Node) { FOpen.back().push_back(std::move(Node)); }
  void OpenCross() { FOpen.emplace_back(); }
  void CloseCross() {
    if (FOpen.size() < 2) {
      throw std::invalid_argument("closing cross without an opening one");
    }
    // The content is moved out before its space is popped, and the cross is added only afterwards,
    // so that it lands in the enclosing space and not in its own.
    TNode cross{TNode::TKind::Cross, 0, std::move(FOpen.back()), {}};
    FOpen.pop_back();
    Add(std::move(cross));
  }
  // Gives the outermost space away, so a builder serves for one text.
  TSpace Finish() {
    if (FOpen.size() != 1) {
      throw std::invalid_argument("opening cross without a closing one");
    }
    return std::move(FOpen.front());
  }

private:
  std::vector<TSpace> FOpen;
};

// Reads a condition's template the way a person reads the function: a block "<1|{x...}>" is
// "exactly one of" the attributes bound to x, any other "<...>" block says nothing, a placeholder
// letter stands for its last bound attribute, "[" and "]" make crosses and every other character
// is a variable of its own.
class TTemplateReader {
public:
  // Keeps references only: puzzle and condition have to outlive the reader.
  TTemplateReader(const TPuzzle& Puzzle, const TCondition& Condition)
      : FPuzzle(Puzzle), FCondition(Condition) {}

  TSpace Read(const std::string& Template) {
    TSpaceBuilder builder;
    for (std::size_t p = 0; p < Template.size(); ++p) {
      const char c = Template[p];
      // A "<" with no ">" after it starts no block and goes through the tests below like any other
      // character.
      const std::size_t blockEnd = c == '<' ? Template.find('>', p) : std::string::npos;
      if (blockEnd != std::string::npos) {
        AddBlock(Template.substr(p, blockEnd - p + 1), builder);
        // The loop's increment then steps past the ">".
        p = blockEnd;
      } else if (c == '[') {
        builder.OpenCross();
      } else if (c == ']') {
        builder.CloseCross();
      } else if (IsPlaceholderLetter(c)) {
        // Variable throws on an empty list, so back() has a value to return.
        builder.Add(LetterNode(AttributeLetter(Variable(c).Values.back())));
      } else {
        builder.Add(LetterNode(c));
      }
    }
    return builder.Finish();
  }

private:
  const TPuzzle& FPuzzle;
  const TCondition& FCondition;

  const TConditionVariable& Variable(char Letter) const {
    const TConditionVariable* variable = FindVariable(FCondition, Letter);
    if (variable == nullptr || variable->Values.empty()) {
      throw std::invalid_argument(std::string("unbound placeholder ") + Letter);
    }
    return *variable;
  }

  char AttributeLetter(int Row) const {
    // The negative test comes first because the cast would turn a negative row into a huge index.
    if (Row < 0 || static_cast<std::size_t>(Row) >= FPuzzle.Attributes.size() ||
        FPuzzle.Attributes[static_cast<std::size_t>(Row)].Letter.size() != 1) {
      throw std::invalid_argument("the reference reads attributes of one letter only");
    }
    return FPuzzle.Attributes[static_cast<std::size_t>(Row)].Letter.front();
  }

  void AddBlock(const std::string& Block, TSpaceBuilder& Builder) const {
    if (!Block.starts_with("<1|{") || !Block.ends_with("}>")) {
      return;
    }
    // In "<1|{a}>" index 4 is the "a" after the brace. Without a binding nothing is added; if the
    // block is the whole template, the space stays empty and counts as false, just as "exactly one
    // of" no letters does.
    const TConditionVariable* variable = FindVariable(FCondition, Block[4]);
    if (variable == nullptr) {
      return;
    }
    TNode block{TNode::TKind::ExactlyOne, 0, {}, {}};
    for (int row : variable->Values) {
      block.Letters += AttributeLetter(row);
    }
    Builder.Add(std::move(block));
  }
};

// Depth first, cutting a branch as soon as the function is false. A function that is already true
// is still followed to the last letter, since every complete assignment is a set of its own: "a"
// over the letters "ab" gives "a" and "ab".
void Enumerate(const TTruthFunction& Function, const std::string& Letters, std::size_t Next,
               TAssignment& Assignment, std::vector<std::string>& Sets) {
  const TTruth value = Function(Assignment);
  if (value == TTruth::False) {
    return;
  }
  if (Next == Letters.size()) {
    if (value != TTruth::True) {
      throw std::logic_error("a function undecided under a complete assignment");
    }
    std::string trueLetters;
    for (char letter : Letters) {
      if (Assignment[letter] == TTruth::True) {
        trueLetters += letter;
      }
    }
    // Byte order makes a set's text independent of the order of Letters.
    std::sort(trueLetters.begin(), trueLetters.end());
    Sets.push_back(trueLetters);
    return;
  }
  for (TTruth choice : {TTruth::False, TTruth::True}) {
    Assignment.Set(Letters[Next], choice);
    Enumerate(Function, Letters, Next + 1, Assignment, Sets);
  }
  // The caller's next branch must find this letter undecided again, or a leftover value would cut
  // or decide it wrongly.
  Assignment.Set(Letters[Next], TTruth::Unknown);
}

std::string Describe(const std::string& Letters, const TAssignment& Assignment) {
  std::string text;
  for (char letter : Letters) {
    if (!text.empty()) {
      text += ' ';
    }
    text += std::string(1, letter) + (Assignment[letter] == TTruth::True ? "=1" : "=0");
  }
  return text;
}

// Searches the assignments of Letters from Next on; letters not assigned when both functions
// have decided are set false for the report.
bool Differ(const TTruthFunction& A, const TTruthFunction& B, const std::string& Letters,
            std::size_t Next, TAssignment& Assignment) {
  const TTruth a = A(Assignment);
  const TTruth b = B(Assignment);
  // One decided function is not enough, the other could still go either way.
  if (a != TTruth::Unknown && b != TTruth::Unknown) {
    return a != b;
  }
  if (Next == Letters.size()) {
    throw std::logic_error("a function undecided under a complete assignment");
  }
  for (TTruth choice : {TTruth::False, TTruth::True}) {
    Assignment.Set(Letters[Next], choice);
    if (Differ(A, B, Letters, Next + 1, Assignment)) {
      // Returns without resetting the letter: the assignment that shows the difference is what
      // Describe prints.
      return true;
    }
  }
  Assignment.Set(Letters[Next], TTruth::Unknown);
  return false;
}

// The cube of one solution cross, or nothing when Inside is not made of letters and crosses
// around one letter each.
std::optional<TSolutionCube> CubeOf(const TSpace& Inside) {
  TSolutionCube cube;
  for (const TNode& node : Inside) {
    // A cross is true when everything in it is false, so a bare letter must be false and a crossed
    // one true: the inside of "[[a]bc]" gives true "a" and false "bc".
    if (node.Kind == TNode::TKind::Letter) {
      cube.FalseLetters += node.Letter;
      continue;
    }
    // A member cross around several letters would be their disjunction, not a list of true
    // attributes.
    if (node.Inside.size() != 1 || node.Inside.front().Kind != TNode::TKind::Letter) {
      return std::nullopt;
    }
    cube.TrueLetters += node.Inside.front().Letter;
  }
  return cube;
}

} // namespace

// Throws std::invalid_argument when the crosses do not balance.
TSpace ParseCrossTerm(const std::string& Term, char StartCross, char EndCross) {
  TSpaceBuilder builder;
  for (char c : Term) {
    if (c == StartCross) {
      builder.OpenCross();
    } else if (c == EndCross) {
      builder.CloseCross();
    } else {
      builder.Add(LetterNode(c));
    }
  }
  return builder.Finish();
}

TTruth SpaceValue(const TSpace& Space, const TAssignment& Assignment) {
  TTruth value = TTruth::False;
  for (const TNode& node : Space) {
    OrInto(value, NodeValue(node, Assignment));
    // Only true may end the loop early; an unknown value can still become true through a later
    // node.
    if (value == TTruth::True) {
      break;
    }
  }
  return value;
}

// Appends to what Letters already holds, so calls for several conditions gather their union
// without repeats.
void CollectLetters(const TSpace& Space, std::string& Letters) {
  for (const TNode& node : Space) {
    switch (node.Kind) {
    case TNode::TKind::Letter:
      AddLetter(node.Letter, Letters);
      break;
    case TNode::TKind::Cross:
      CollectLetters(node.Inside, Letters);
      break;
    case TNode::TKind::ExactlyOne:
      for (char letter : node.Letters) {
        AddLetter(letter, Letters);
      }
      break;
    }
  }
}

TTruth TReferencePuzzle::Value(const TAssignment& Assignment) const {
  // With no checked condition the puzzle is true under every assignment.
  TTruth value = TTruth::True;
  for (const TSpace& condition : Conditions) {
    AndInto(value, SpaceValue(condition, Assignment));
  }
  return value;
}

TReferencePuzzle ReadReferencePuzzle(const TPuzzle& Puzzle) {
  TReferencePuzzle reference;
  for (std::size_t i = 0; i < Puzzle.Conditions.size(); ++i) {
    if (!Puzzle.Conditions[i].Checked) {
      continue;
    }
    const TCondition& condition = Puzzle.Conditions[i].Condition;
    TSpace space = TTemplateReader(Puzzle, condition).Read(FunctionOfCondition(Puzzle, i).Template);
    CollectLetters(space, reference.Letters);
    // Only a block that forms the whole condition counts; one beside other nodes or inside a cross
    // adds nothing to BlockLetters.
    if (space.size() == 1 && space.front().Kind == TNode::TKind::ExactlyOne) {
      for (char letter : space.front().Letters) {
        AddLetter(letter, reference.BlockLetters);
      }
    }
    reference.Conditions.push_back(std::move(space));
  }
  return reference;
}

// Letters must name, once each, all letters the function depends on: a missing one can leave it
// undecided and end in std::logic_error, a repeated one would list sets twice.
std::vector<std::string> TrueLetterSets(const TTruthFunction& Function,
                                        const std::string& Letters) {
  std::vector<std::string> sets;
  TAssignment assignment;
  Enumerate(Function, Letters, 0, assignment, sets);
  std::sort(sets.begin(), sets.end());
  return sets;
}

// Nothing means that both functions agree everywhere; otherwise the text reads like "a=0 b=1".
std::optional<std::string> FindDifference(const TTruthFunction& A, const TTruthFunction& B,
                                          const std::string& Letters) {
  TAssignment assignment;
  if (!Differ(A, B, Letters, 0, assignment)) {
    return std::nullopt;
  }
  return Describe(Letters, assignment);
}

// An unbalanced term throws from the parser, while a balanced one of another shape returns
// nothing. The empty term is an empty list, which CubesValue takes as false.
std::optional<std::vector<TSolutionCube>> ReadSolutionCubes(const std::string& Term) {
  std::vector<TSolutionCube> cubes;
  for (const TNode& node : ParseCrossTerm(Term)) {
    if (node.Kind != TNode::TKind::Cross) {
      return std::nullopt;
    }
    std::optional<TSolutionCube> cube = CubeOf(node.Inside);
    if (!cube) {
      return std::nullopt;
    }
    cubes.push_back(*cube);
  }
  return cubes;
}

TTruth CubesValue(const std::vector<TSolutionCube>& Cubes, const TAssignment& Assignment) {
  TTruth value = TTruth::False;
  for (const TSolutionCube& cube : Cubes) {
    // Starting from true makes a cube without letters, read from "[]", hold under every
    // assignment.
    TTruth cubeValue = TTruth::True;
    for (char letter : cube.TrueLetters) {
      AndInto(cubeValue, Assignment[letter]);
    }
    for (char letter : cube.FalseLetters) {
      AndInto(cubeValue, Not(Assignment[letter]));
    }
    OrInto(value, cubeValue);
  }
  return value;
}
