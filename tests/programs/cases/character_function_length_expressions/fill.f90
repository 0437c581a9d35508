subroutine fill(f, n, out, m)
  integer, intent(in) :: n, m
  character(len=n), external :: f
  character(len=*), intent(out) :: out(m)
  integer :: i
  out = f()
  out(2) = f() // f()
  write (*, '(6a)') ('<', f(), '>', i = 1, 2)
  write (*, '(i3,l2)') len(f() // 'z'), f() == out(1)
end subroutine fill
