module rb_grid
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine set_problem(u, f, fixed, h)
    real(dp), intent(out) :: u(:,:), f(:,:)
    logical, intent(out) :: fixed(:,:)
    real(dp), intent(in) :: h
    integer :: i, j, n
    n = size(u, 1)
    u = 0.0_dp
    fixed = .false.
    fixed(1,:) = .true.; fixed(n,:) = .true.
    fixed(:,1) = .true.; fixed(:,n) = .true.
    ! an interior obstacle held at 1
    fixed(n/2-1:n/2+1, n/2-1:n/2+1) = .true.
    where (fixed(n/2-1:n/2+1, n/2-1:n/2+1)) u(n/2-1:n/2+1, n/2-1:n/2+1) = 1.0_dp
    do j = 1, n
      do i = 1, n
        f(i,j) = h*h * real(i+j, dp) / real(n, dp)
      end do
    end do
  end subroutine

  subroutine sweep(u, f, fixed, parity)
    real(dp), intent(inout) :: u(:,:)
    real(dp), intent(in) :: f(:,:)
    logical, intent(in) :: fixed(:,:)
    integer, intent(in) :: parity
    integer :: n, j, i0
    real(dp), allocatable :: upd(:)
    n = size(u, 1)
    do j = 2, n-1
      i0 = 2 + mod(j + parity, 2)
      allocate(upd(size(u(i0:n-1:2, j))))
      upd = 0.25_dp * (u(i0-1:n-2:2, j) + u(i0+1:n:2, j) + u(i0:n-1:2, j-1) &
                     + u(i0:n-1:2, j+1) + f(i0:n-1:2, j))
      where (.not. fixed(i0:n-1:2, j)) u(i0:n-1:2, j) = upd
      deallocate(upd)
    end do
  end subroutine

  real(dp) function residual(u, f, fixed) result(r)
    real(dp), intent(in) :: u(:,:), f(:,:)
    logical, intent(in) :: fixed(:,:)
    real(dp), allocatable :: res(:,:)
    integer :: n
    n = size(u, 1)
    allocate(res(n-2, n-2))
    res = 4.0_dp*u(2:n-1,2:n-1) - u(1:n-2,2:n-1) - u(3:n,2:n-1) &
        - u(2:n-1,1:n-2) - u(2:n-1,3:n) - f(2:n-1,2:n-1)
    r = sqrt(sum(res**2, mask=.not. fixed(2:n-1,2:n-1)))
  end function
end module

program red_black
  use rb_grid
  implicit none
  integer, parameter :: n = 17
  real(dp) :: u(n,n), f(n,n), r0, r
  logical :: fixed(n,n)
  real(dp) :: red(n,n)
  integer :: it, nred, nblack, i, j
  call set_problem(u, f, fixed, 1.0_dp/real(n-1, dp))
  r0 = residual(u, f, fixed)
  write(*,'(a,es12.4)') 'initial residual', r0
  do it = 1, 200
    call sweep(u, f, fixed, 0)
    call sweep(u, f, fixed, 1)
    r = residual(u, f, fixed)
    if (mod(it, 50) == 0) write(*,'(a,i4,a,es12.4)') 'iter', it, ' res', r
    if (r < 1.0e-10_dp * r0) exit
  end do
  ! checkerboard count from strided sections
  red = 0.0_dp
  red(2:n-1:2, 2:n-1:2) = 1.0_dp
  red(3:n-1:2, 3:n-1:2) = 1.0_dp
  nred = count(red > 0.5_dp .and. .not. fixed)
  nblack = count(red < 0.5_dp .and. .not. fixed)
  write(*,'(a,2i5)') 'red/black free points', nred, nblack
  write(*,'(a,f10.6)') 'centre row max', maxval(u(2:n-1, n/2+3))
  write(*,'(a,f10.6)') 'sum strided', sum(u(2:n-1:3, 2:n-1:4))
  write(*,'(a,2i4)') 'loc of max free', maxloc(u, mask=.not. fixed)
  do j = n-1, 2, -4
    write(*,'(9f7.3)') (u(i,j), i = 1, n, 2)
  end do
end program
