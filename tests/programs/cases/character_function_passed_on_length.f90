! A CHARACTER function whose length the passing unit declares as an
! expression (a dummy function, an EXTERNAL local) passed on to a dummy
! function of assumed length: the callee's references take that length.
subroutine relay(f, n)
  integer, intent(in) :: n
  character(len=n), external :: f
  write (*, '(3a,i3)') '{', f(), '}', len(f())
  call show(f)
  call take(f, n + 1)
contains
  subroutine show(g)
    character(len=*), external :: g
    write (*, '(3a)') '(', g(), ')'
  end subroutine
end subroutine

subroutine pass_local(n)
  integer, intent(in) :: n
  character(len=2*n) :: four, six
  external four, six
  if (n == 2) call take(four, n)
  if (n == 3) call take(six, n)
end subroutine

subroutine take(h, k)
  character(len=*), external :: h
  integer, intent(in) :: k
  write (*, '(3a,2i3)') '[', h(), ']', len(h()), k
end subroutine

character(len=5) function five()
  five = 'vwxyz'
end function

character(len=4) function four()
  four = 'wxyz'
end function

character(len=6) function six()
  six = 'abcdef'
end function

program char_function_passed_on_length
  character(len=5), external :: five
  character(len=6), external :: six
  call relay(five, 5)
  call relay(six, 6)
  call pass_local(2)
  call pass_local(3)
end program
