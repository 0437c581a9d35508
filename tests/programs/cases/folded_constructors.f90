! Array constructors of constants are folded to constant arrays: output
! items and actual arguments read a static copy of the values.
program folded_constructors
  integer, parameter :: n = 4
  print *, (/ 1, 2, 3 /)
  print *, (/ n, 2*n, (/ 5, 6 /) /)
  print *, (/ 1.5, 2.5 /)
  print *, (/ 'ab', 'cd', 'ef' /)
  call show((/ 10, 20, 30 /))
  call show((/ n, n + 1, n + 2 /))
  print *, (/ 1, 2, 3 /)
contains
  subroutine show(a)
    integer, intent(in) :: a(3)
    print *, a(3), a(2), a(1)
  end subroutine show
end program folded_constructors
