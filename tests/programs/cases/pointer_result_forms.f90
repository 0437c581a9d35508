! POINTER and ALLOCATABLE function results: of CHARACTER (constant
! length) and derived type, scalar and array, assigned, pointer-assigned
! and printed; and numeric array ones as the argument of SIZE, LBOUND,
! UBOUND and SHAPE (the bounds the callee gave them).
program pointer_result_forms
  implicit none
  type pt
    integer :: x, y
  end type pt
  type(pt) :: w, arr(3)
  type(pt), pointer :: q(:)
  character(len=4) :: c2(2)
  character(len=6) :: s
  integer :: b(4)
  w = dps(5)
  print *, w%x, w%y
  arr = da(3)
  print *, arr%x, arr%y
  q => dpa(2)
  print *, size(q), q(2)%x
  s = cp(2)
  print *, '[', s, ']', len(cp(1))
  c2 = ca(2)
  print *, c2(1), '|', c2(2)
  print *, ca(3)
  b = ptr(4)
  print *, b, sum(ptr(5)), size(ptr(6)), size(al(2)), size(al(3), 2)
  print *, ubound(al(2)), shape(ptr(3)), lbound(ptr(2),1), ubound(al(4),2)
contains
  function cp(n) result(c)
    integer, intent(in) :: n
    character(len=5), pointer :: c
    allocate(c)
    c = repeat('b', n)
  end function cp
  function ca(n) result(c)
    integer, intent(in) :: n
    character(len=4), allocatable :: c(:)
    integer :: i
    allocate(c(n))
    do i = 1, n
      c(i) = repeat(achar(iachar('a') + i - 1), i)
    end do
  end function ca
  function dps(n) result(p)
    integer, intent(in) :: n
    type(pt), pointer :: p
    allocate(p)
    p%x = n
    p%y = -n
  end function dps
  function da(n) result(p)
    integer, intent(in) :: n
    type(pt), allocatable :: p(:)
    integer :: i
    allocate(p(n))
    do i = 1, n
      p(i) = pt(i, 10*i)
    end do
  end function da
  function dpa(n) result(p)
    integer, intent(in) :: n
    type(pt), pointer :: p(:)
    allocate(p(n))
    p%x = 7
    p%y = 8
  end function dpa
  function ptr(n) result(p)
    integer, intent(in) :: n
    integer, pointer :: p(:)
    allocate(p(n))
    p = 1
  end function ptr
  function al(n) result(p)
    integer, intent(in) :: n
    real, allocatable :: p(:,:)
    allocate(p(n,n+1))
    p = 2
  end function al
end program pointer_result_forms
