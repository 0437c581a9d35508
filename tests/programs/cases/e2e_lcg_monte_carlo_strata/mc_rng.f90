module mc_rng
  implicit none
  integer, parameter :: i8 = selected_int_kind(18), dp = selected_real_kind(15)
  type lcg
    integer(i8) :: state = 12345_i8
  end type lcg
  interface uniform
    module procedure uniform_scalar, uniform_array
  end interface
contains
  subroutine advance(g)
    type(lcg), intent(inout) :: g
    ! 48-bit linear congruential step, as drand48
    g%state = iand(25214903917_i8 * g%state + 11_i8, ishft(1_i8, 48) - 1_i8)
  end subroutine advance
  function uniform_scalar(g) result(u)
    type(lcg), intent(inout) :: g
    real(dp) :: u
    call advance(g)
    u = real(g%state, dp) / 2.0_dp**48
  end function uniform_scalar
  function uniform_array(g, n) result(u)
    type(lcg), intent(inout) :: g
    integer, intent(in) :: n
    real(dp) :: u(n)
    integer :: i
    do i = 1, n
      u(i) = uniform_scalar(g)
    end do
  end function uniform_array
end module mc_rng
