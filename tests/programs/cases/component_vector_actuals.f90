! Components of vector-subscripted arrays of derived type as actual
! arguments (assumed-shape and explicit-shape dummies, CHARACTER ones of
! assumed length, substrings, an expression in parentheses) and as
! arguments of array intrinsics.
program component_vector_actuals
  implicit none
  type place
    character(len=4) :: zone
    integer :: level
  end type place
  type person
    character(len=8) :: name
    integer :: age
    type(place) :: at
  end type person
  type(person) :: p(4)
  integer :: iv(3) = (/ 4, 2, 3 /), k
  do k = 1, 4
    p(k)%age = 10 * k
    p(k)%at = place(achar(64 + k) // 'zz', k)
  end do
  p%name = (/ 'alice', 'bob  ', 'carol', 'dave ' /)
  call names(p(iv)%name)
  call names(p(iv)%name(2:4))
  call names(p(iv)%at%zone)
  call ages(p(iv)%age)
  call fixed(p(iv)%age)
  call fixed((p(iv)%at%level))
  print '(3i4)', size(p(iv)%age), maxval(p(iv)%age), sum(p(iv)%at%level)
  print '(2(a,1x))', maxval(p(iv)%name), minval(p(iv)%at%zone)
  print '(3i3)', ubound(p(iv)%age), maxloc(p(iv)%age), count(p(iv)%age > 20)
  print '(3(a,1x))', cshift(p(iv)%name(1:3), 1)
contains
  subroutine names(s)
    character(len=*), intent(in) :: s(:)
    print '(i2,1x,3(a,";"))', len(s), s
  end subroutine names
  subroutine ages(a)
    integer, intent(in) :: a(:)
    print '(i2,1x,3i4)', size(a), a
  end subroutine ages
  subroutine fixed(a)
    integer, intent(in) :: a(3)
    print '(3i4)', a
  end subroutine fixed
end program component_vector_actuals
