! Default initialisation: a procedure's locals start from their types'
! defaults on every call, also a component of a type with defaults of its
! own and each element of a local array, whatever the previous call left in
! them; INTENT(OUT) dummies are reset (an absent OPTIONAL one is left
! alone), and ALLOCATE gives objects that start initialised.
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
  type(t) :: u
  type(t), pointer :: p
  type(t), allocatable :: q(:)
  integer :: st
  call local_twice()
  call local_twice()
  u%i = 1
  u%x = 1.5
  call reset(u)
  print *, u%i, u%x
  call reset()
  allocate (p)
  print *, p%i, p%x
  p%i = 8
  deallocate (p)
  allocate (p, stat=st)
  print *, st, p%i
  deallocate (p)
  allocate (q(3))
  print *, q(1)%i, q(3)%x
  deallocate (q)
contains
  subroutine local_twice()
    type(t) :: v
    type(outer) :: o
    type(t) :: w(3, 2)
    print *, v%i, v%x, o%j, o%in%k
    v%i = 7
    v%x = 8.5
    o%j = 2
    o%in%k = 3
    print *, w(1,1)%i, w(3,2)%x, w(2,1)%i
    w(1,1)%i = 7
    w(3,2)%x = 9.5
    w(2,1)%i = 6
  end subroutine local_twice
  subroutine reset(r)
    type(t), intent(out), optional :: r
    if (present(r)) print *, 'reset', r%i
  end subroutine reset
end program default_init
