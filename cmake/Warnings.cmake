# Warning flags shared by every target of the project.
set(TANGXI_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Wmissing-declarations)

function(tangxi_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TANGXI_WARNINGS}>)
  if(TANGXI_WERROR)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
  endif()
endfunction()

# The system's own code keeps its texts in GBK: string literals are written in
# UTF-8 in the sources and stored as GBK bytes in the program, and a character
# GBK cannot hold is a compile error.
function(tangxi_gbk_literals target)
  target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endfunction()

# Tests and benchmarks that quote the program's texts also include Qt, whose
# <chrono> holds a micro sign GBK has no code for. They store their literals
# as GB18030, which gives every GBK character the same bytes.
function(tangxi_quoting_gbk_literals target)
  target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GB18030)
endfunction()
