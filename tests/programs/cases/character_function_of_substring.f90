! A character function of substrings with variable bounds, its result
! assigned and its length asked.
module w
contains
  function to_lower(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i, c
    t = s
    do i = 1, len(s)
      c = ichar(s(i:i))
      if (c >= 65 .and. c <= 90) t(i:i) = char(c + 32)
    end do
  end function
end module
program p
  use w
  character(len=80) :: line, word
  integer :: s, e
  line = 'Hello World FOO'
  s = 1
  e = scan(line, ' ') - 1
  word = to_lower(line(s:e))
  print *, trim(word)
  s = e + 2
  e = s + index(line(s:), ' ') - 2
  word = to_lower(line(s:e))
  print '(a,1x,i0)', trim(word), len(to_lower(line(s:e)))
end program
