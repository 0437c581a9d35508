subroutine outer(f, n)
  integer, intent(in) :: n
  character(len=n), external :: f
  call inner()
  call inner2(f)
contains
  subroutine inner()
    write (*, '(3a,i3)') '{', f(), '}', len(f())
  end subroutine inner
  subroutine inner2(g)
    character(len=*), external :: g
    write (*, '(3a)') '(', g(), ')'
  end subroutine inner2
end subroutine outer
