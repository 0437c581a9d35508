program interval_newton
  use intervals
  implicit none
  type(interval) :: x, fx, dfx, nx, grid(8), img(8), acc
  type(interval), dimension(3) :: trio
  real(dp) :: c, r8(8)
  integer :: it, k, nroot
  logical :: keep(8)

  call show('x+y', ival(1.0_dp, 2.0_dp) + ival(-0.5_dp, 0.25_dp))
  call show('x-y', ival(1.0_dp, 2.0_dp) - ival(-0.5_dp, 0.25_dp))
  call show('x*y', ival(-1.0_dp, 2.0_dp) * ival(-3.0_dp, 0.5_dp))
  call show('x/y', ival(1.0_dp, 2.0_dp) / ival(4.0_dp, 8.0_dp))
  call show('abs', abs(ival(-3.0_dp, 1.0_dp)))
  call show('sqrt', sqrt(ival(4.0_dp, 9.0_dp)))
  call show('max', max(ival(-3.0_dp, 1.0_dp), ival(0.0_dp, 0.5_dp)))
  call show('3*x+1', 3.0_dp * ival(1.0_dp, 2.0_dp) + 1.0_dp)
  call show('1+x', 1.0_dp + ival(1.0_dp, 2.0_dp))
  ! the intrinsics keep their meaning beside the extension
  write (*, '(a, 3f8.3)') 'plain:', abs(-2.5_dp), sqrt(2.25_dp), max(1.0_dp, 4.0_dp, 2.0_dp)

  ! interval Newton for f(x) = x**2 - 2 on [1, 2]
  x = ival(1.0_dp, 2.0_dp)
  do it = 1, 30
    c = mid(x)
    fx = c*c - 2.0_dp
    dfx = 2.0_dp * x
    acc = c
    nx = acc - fx / dfx
    x = x .meet. nx
    if (width(x) < 1.0e-12_dp) exit
  end do
  write (*, '(a, i3)') 'newton steps:', it
  call show('root', x)
  write (*, '(a, l2)') 'contains sqrt2:', x .contains. sqrt(2.0_dp)

  ! elemental use over an array: which cells of [-3, 3] may hold a root of
  ! g(x) = x*x*x - x
  do k = 1, 8
    grid(k) = ival(-3.0_dp + 0.75_dp*(k-1), -3.0_dp + 0.75_dp*k)
  end do
  img = grid*grid*grid - grid
  keep = img .contains. 0.0_dp
  nroot = count(keep)
  write (*, '(a, i2, a, 8l2)') 'cells kept:', nroot, ' :', keep
  r8 = 0.0_dp
  where (keep)
    r8 = mid(grid)
  elsewhere
    r8 = -99.0_dp
  end where
  write (*, '(8f7.3)') r8
  write (*, '(a, f9.4, a, i2)') 'widest image:', maxval(width(img)), ' at', maxloc(width(img), 1)
  write (*, '(a, f9.4)') 'narrowest kept image:', minval(width(img), mask=keep)
  write (*, '(a, 2f9.4)') 'component sums:', sum(img%lo), sum(img(2:7:2)%hi)

  ! assignment from a real array, elementwise
  trio = (/ 1.5_dp, -2.0_dp, 0.125_dp /)
  trio(2:3) = trio(2:3) + trio(1:2)
  do k = 1, 3
    call show('trio', trio(k))
  end do
  acc = ival(0.0_dp, 0.0_dp)
  do k = 1, size(trio)
    acc = acc + abs(trio(k))
  end do
  call show('sum abs', acc)
  call show('wide', ival(1.0_dp, 2.0_dp) / ival(-1.0_dp, 1.0_dp) .meet. ival(-5.0_dp, 7.0_dp))
end program interval_newton
