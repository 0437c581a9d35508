! The DLL's first source: CHARACTER arguments of assumed and fixed length,
! a CHARACTER function result, and a helper the other source calls.
subroutine join(a, b, out, n)
  dllexport join
  character(len=*) :: a, b, out
  integer :: n
  out = a // '+' // b
  n = len(a) + len(b)
end subroutine

character(len=6) function tag(k)
  dllexport tag
  integer :: k
  write (tag, '(a,i4.4)') 'id', k
end function

integer function count_of(s, c)
  character(len=*) :: s
  character :: c
  integer :: i
  count_of = 0
  do i = 1, len(s)
    if (s(i:i) == c) count_of = count_of + 1
  end do
end function
