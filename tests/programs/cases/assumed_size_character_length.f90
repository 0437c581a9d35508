! LEN of a whole assumed-length, assumed-size CHARACTER dummy array:
! the length its caller passed (the array has no whole-array form).
module asz_text
  implicit none
contains
  integer function widest(a, n)
    character(len=*), intent(in) :: a(*)
    integer, intent(in) :: n
    widest = len(a) * n
  end function
end module asz_text

program assumed_size_character_length
  use asz_text
  implicit none
  character(len=3) :: b(4)
  character(len=5) :: c(2, 2)
  b = (/ 'abc', 'def', 'ghi', 'jkl' /)
  c = reshape((/ 'one  ', 'two  ', 'three', 'four ' /), (/ 2, 2 /))
  call inner(b, 4)
  call inner(c, 4)
  call outer(b(2), 3)
  write(*,'(2I4)') widest(b, 4), widest(c(:, 2), 2)
contains
  subroutine inner(a, n)
    character(len=*), intent(in) :: a(*)
    integer, intent(in) :: n
    integer :: k, m
    m = len(a) + 1
    write(*,'(2I3,1X,8A)') len(a), m, (a(k)(len(a)-1:), k = 1, n)
  end subroutine
end program assumed_size_character_length

subroutine outer(a, n)
  character(len=*), intent(in) :: a(*)
  integer, intent(in) :: n
  character(len=len(a)+2) :: t
  t = '<' // a(n) // '>'
  write(*,'(I3,1X,A,I3)') len(a), t, len(t)
end subroutine
