subroutine show(f, n, k)
  integer, intent(in) :: n, k
  character(len=n+k), external :: f
  character(len=2*n) :: g
  external g
  character(len=20) :: buf
  write (*, '(3a,i3)') '[', f(), ']', len(f())
  write (*, '(3a,i3)') '<', g(), '>', len(g())
  buf = f() // '|' // g()
  write (*, '(a)') trim(buf)
end subroutine
