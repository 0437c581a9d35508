program red_black_forall
  implicit none
  integer, parameter :: n = 10
  real(8) :: u(0:n+1, 0:n+1), f(n, n)
  logical :: red(n, n), hole(n, n)
  integer :: i, j, it
  u = 0; u(0, :) = 1
  forall (i = 1:n, j = 1:n) f(i, j) = 0.01d0 * (i - j)
  forall (i = 1:n, j = 1:n) red(i, j) = mod(i + j, 2) == 0
  hole = .false.; hole(4:6, 5:7) = .true.
  do it = 1, 60
    forall (j = 1:n)
      where (red(:, j) .and. .not. hole(:, j)) &
        u(1:n, j) = 0.25d0 * (u(0:n-1, j) + u(2:n+1, j) + u(1:n, j-1) + u(1:n, j+1) + f(:, j))
    end forall
    forall (j = 1:n)
      where (.not. (red(:, j) .or. hole(:, j)))
        u(1:n, j) = 0.25d0 * (u(0:n-1, j) + u(2:n+1, j) + u(1:n, j-1) + u(1:n, j+1) + f(:, j))
      elsewhere (hole(:, j))
        u(1:n, j) = -1
      end where
    end forall
  end do
  write(*,'(6f9.5)') u(1:n:2, 1:n:3)
  write(*,'(f12.8)') sum(u(1:n, 1:n), mask=.not. hole)
  forall (i = 2:n:2, j = 1:n:3, u(i, j) > 0.1d0) u(i, j) = 1 - u(i, j)
  write(*,'(5f9.5)') u(2:n:2, 1)
end program
