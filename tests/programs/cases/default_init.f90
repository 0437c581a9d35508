! Default initialisation: a procedure's locals start from their types'
! defaults on every call, also a component of a type with defaults of its
! own, whatever the previous call left in them.
program default_init
  implicit none
  type t
    integer :: i = 5
    real :: x = 2.5
  end type t
  type inner
    integer :: k = 9
  end type inner
  type outer
    integer :: j = 1
    type(inner) :: in
  end type outer
  call local_twice()
  call local_twice()
contains
  subroutine local_twice()
    type(t) :: v
    type(outer) :: o
    print *, v%i, v%x, o%j, o%in%k
    v%i = 7
    v%x = 8.5
    o%j = 2
    o%in%k = 3
  end subroutine local_twice
end program default_init
