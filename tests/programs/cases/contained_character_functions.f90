! CHARACTER functions contained in the program: the default length 1 and
! a declared length, referenced in output lists and assignments.
program contained_character_functions
  implicit none
  character(len=3) :: word
  print *, grade(95), grade(77), grade(50)
  word = initials('Ada', 'Lovelace')
  print *, '[', word, ']', ' [', initials('Grace', 'Hopper'), ']'
contains
  character function grade(s)
    integer, intent(in) :: s
    if (s >= 90) then
      grade = 'A'
    else if (s >= 75) then
      grade = 'B'
    else
      grade = 'F'
    end if
  end function grade
  character(len=3) function initials(first, last)
    character(len=*), intent(in) :: first, last
    initials = first(1:1) // '.' // last(1:1)
  end function initials
end program contained_character_functions
