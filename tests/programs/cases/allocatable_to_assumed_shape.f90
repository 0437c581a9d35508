module m
  implicit none
  real, allocatable :: g(:,:)
contains
  real function total(a)
    real, intent(in) :: a(:,:)
    integer :: i, j
    total = 0
    do j = 1, size(a, 2)
      do i = 1, size(a, 1)
        total = total + a(i, j) * i
      end do
    end do
  end function
  subroutine scale(v, f)
    real, intent(inout) :: v(:)
    real, intent(in) :: f
    v = v * f
  end subroutine
  subroutine pass_on(v)
    real, intent(inout) :: v(:)
    call scale(v, 2.0)
  end subroutine
  subroutine via_alloc(v)
    real, allocatable, intent(inout) :: v(:)
    call scale(v, 10.0)
  end subroutine
end module
program main
  use m
  implicit none
  real, allocatable :: a(:,:), v(:)
  real, target :: t(10)
  real, pointer :: p(:)
  integer :: i
  allocate(a(3,2), g(2,2), v(4))
  a = reshape((/1.,2.,3.,4.,5.,6./), (/3,2/))
  g = 1.0
  print '(f8.2)', total(a)
  print '(f8.2)', total(g)
  do i=1,10; t(i)=i; end do
  p => t(2:10:3)
  call scale(p, 3.0)
  print '(10f6.1)', t
  v = (/1.0, 2.0, 3.0, 4.0/)
  call pass_on(v)
  call via_alloc(v)
  print '(4f6.1)', v
  deallocate(a, g, v)
end program
