! Items collected at run time whose CHARACTER lengths differ: the run
! time stops the program with its message 1006.
module lengths
contains
  function words(i) result(r)
    integer, intent(in) :: i
    character(len=i), pointer :: r(:)
    allocate(r(2))
    r = repeat('v', i)
  end function
end module

program constructor_collected_lengths
  use lengths
  implicit none
  integer :: i, n
  n = 1
  print '(10(a, 1x))', (/ (words(i), i = 1, n) /)
  n = 3
  print '(10(a, 1x))', (/ (words(i), i = 1, n) /)
end program
