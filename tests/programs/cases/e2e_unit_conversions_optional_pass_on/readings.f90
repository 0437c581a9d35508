! Sensor readings in mixed units, normalised through optional settings
! that each layer passes on to the next.
program readings
  use convert
  implicit none
  real(sp) :: tc(5) = (/ -40.0, 0.0, 21.5, 37.0, 100.0 /)
  real(dp) :: tf(4) = (/ -40.0_dp, 32.0_dp, 98.6_dp, 212.0_dp /)
  real(dp) :: grid(3, 4)
  character :: units(5) = (/ 'C', 'F', 'K', 'c', 'f' /)
  integer :: i, j

  call report('plain')
  call report('biased', bias=0.5_sp, dbias=-0.25_dp)
  call report('wide', width=11)
  write (*, '(5f9.3)') to_kelvin(tc, units)
  write (*, '(5f9.3)') to_kelvin(tc(3), units, bias=1.0)
  forall (i = 1:3, j = 1:4) grid(i, j) = 10.0_dp * i + j
  call layer(grid)
  call layer(grid, 2.0_dp)
  call layer(grid(2:3, 1:4:3), offset=-100.0_dp)
  call layer(grid, 0.5_dp, 1.0_dp)
contains
  subroutine report(title, bias, dbias, width)
    character(len=*), intent(in) :: title
    real(sp), intent(in), optional :: bias
    real(dp), intent(in), optional :: dbias
    integer, intent(in), optional :: width
    real(dp) :: k(4)
    write (*, '(a)') title
    write (*, '(5f9.3)') to_kelvin(tc, 'C', bias)
    k = to_kelvin(tf, 'F', dbias)
    write (*, '(a)') trim(describe(k, width))
    write (*, '(a)') trim(describe(to_kelvin(k, 'K', dbias), width))
    write (*, '(l2, f9.3)') present(bias), sum(to_kelvin(tc(2:4), 'c', bias)) / 3
  end subroutine report
  subroutine layer(a, factor, offset)
    real(dp), intent(in) :: a(:, :)
    real(dp), intent(in), optional :: factor, offset
    real(dp) :: b(size(a, 1), size(a, 2))
    real(sp) :: s(size(a, 2))
    b = scaled(a, factor, offset)
    write (*, '(a, 2i3, f10.3)') 'layer', shape(b), sum(b)
    write (*, '(4f9.3)') (b(i, :), i = 1, size(b, 1))
    if (present(factor)) then
      s = scaled(real(a(1, :), sp), real(factor, sp))
    else
      s = scaled(real(a(1, :), sp))
    end if
    write (*, '(4f9.3)') s
    write (*, '(4f9.3)') scaled(maxval(a, dim=1), offset=offset)
  end subroutine layer
end program readings
