! A namelist group or derived type name alone as a bound or length.
subroutine grp(a)
  integer :: a, b
  namelist /g/ a, b
  integer :: v(g)
  character(len=g) :: c
  v = a
  c = 'x'
  write (*, nml=g)
end subroutine grp

subroutine typ(a)
  integer :: a
  type t
    integer :: k
  end type t
  integer :: w(t)
  w = a
end subroutine typ

program main
  call grp(1)
  call typ(2)
end program main
