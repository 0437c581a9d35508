module poly_mod
  implicit none
  type poly
    integer :: deg = -1
    real, allocatable :: c(:)
  end type poly
  type polyset
    character(len=6) :: tag = 'none'
    type(poly), allocatable :: items(:)
  end type polyset
contains
  function make_poly(coef) result(p)
    real, intent(in) :: coef(:)
    type(poly) :: p
    p%deg = size(coef) - 1
    allocate(p%c(0:p%deg))
    p%c = coef
  end function make_poly
  real function evalp(p, x)
    type(poly), intent(in) :: p
    real, intent(in) :: x
    integer :: i
    evalp = 0.0
    do i = p%deg, 0, -1
      evalp = evalp * x + p%c(i)
    end do
  end function evalp
  function deriv(p) result(d)
    type(poly), intent(in) :: p
    type(poly) :: d
    integer :: i
    d%deg = max(p%deg - 1, 0)
    allocate(d%c(0:d%deg))
    d%c = 0.0
    do i = 1, p%deg
      d%c(i-1) = i * p%c(i)
    end do
  end function deriv
  subroutine show(p)
    type(poly), intent(in) :: p
    if (.not. allocated(p%c)) then
      write(*,'(a)') 'empty poly'
    else
      write(*,'(a,i2,a,10f7.2)') 'deg', p%deg, ':', p%c
    end if
  end subroutine show
  subroutine scale(p, f)
    type(poly), intent(inout) :: p
    real, intent(in) :: f
    p%c = p%c * f
  end subroutine scale
  subroutine reset(p)
    type(poly), intent(out) :: p
    p%deg = 0
  end subroutine reset
end module poly_mod

program user_ptr_alloc_comp
  use poly_mod
  implicit none
  type(poly) :: a, b, c
  type(poly) :: arr(3)
  type(polyset) :: set1, set2
  integer :: i
  call show(a)
  a = make_poly((/ 1.0, -3.0, 0.0, 2.0 /))
  call show(a)
  b = a
  b%c(0) = 100.0
  call show(a)
  call show(b)
  c = deriv(a)
  call show(c)
  write(*,'(a,3f9.3)') 'eval', evalp(a, 2.0), evalp(c, 2.0), evalp(deriv(c), 1.5)
  call scale(b, 0.5)
  call show(b)
  arr(1) = a
  arr(2) = c
  arr(3) = deriv(c)
  do i = 1, 3
    call show(arr(i))
  end do
  write(*,'(a,3l2)') 'alloc arr', (allocated(arr(i)%c), i = 1, 3)
  call reset(arr(2))
  write(*,'(a,l2,i3)') 'reset', allocated(arr(2)%c), arr(2)%deg
  set1%tag = 'first'
  allocate(set1%items(2))
  set1%items(1) = a
  set1%items(2) = make_poly((/ 5.0, 4.0 /))
  set2 = set1
  set2%tag = 'copy'
  set2%items(2)%c(1) = -4.0
  write(*,'(a,1x,a,i3)') set1%tag, set2%tag, size(set2%items)
  call show(set1%items(2))
  call show(set2%items(2))
  deallocate(set1%items)
  write(*,'(a,2l2)') 'sets', allocated(set1%items), allocated(set2%items)
  set1 = set2
  call show(set1%items(1))
  a = b
  call show(a)
end program user_ptr_alloc_comp
