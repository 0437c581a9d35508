! CHARACTER actuals: elements and substrings of an assumed-length array,
! CHARACTER function results and their concatenations.
subroutine show(x)
  character(*) :: x
  character(12) :: buf
  buf = x
  print '(a,i0,a,a,a)', 'len=', len(x), ' [', buf, ']'
end subroutine
subroutine arr(a, n)
  integer :: n
  character(*) :: a(n)
  integer :: i
  do i = 1, n
    call show(a(i))
    call show(a(i)(2:))
    call show(a(i) // '.')
  end do
end subroutine
character(6) function up(s)
  character(*) :: s
  up = s // '++++++'
end function
program main
  character(3) :: w(2)
  character(6) :: up
  w(1) = 'abc'
  w(2) = 'xyz'
  call arr(w, 2)
  call show(up('k'))
  call show(up(w(2)(2:)) // '#')
end program
