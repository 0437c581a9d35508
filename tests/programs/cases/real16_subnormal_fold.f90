! REAL(16) results below the normal range: constant expressions, constant
! operations in statements and run-time operations agree bit for bit.
module r16sub_ops
  implicit none
contains
  subroutine show(tag, c, v)
    character(*), intent(in) :: tag
    real(16), intent(in) :: c, v
    write(*,'(a,1x,z32.32,1x,l1)') tag, c, c == v .and. transfer(c, 1_8) == transfer(v, 1_8)
  end subroutine
end module

program real16_subnormal_fold
  use r16sub_ops
  implicit none
  real(16), parameter :: tiny16 = 2.0_16**(-16382)
  real(16), parameter :: p_half = tiny16 * 0.5_16
  real(16), parameter :: p_least = tiny16 / 2.0_16**112
  real(16), parameter :: p_tie = (3 * p_least) * 0.5_16
  real(16), parameter :: p_back = (tiny16 - p_least) + p_least
  real(16), parameter :: p_lit = 1.0e-4940_16 * 0.5_16
  real(16), parameter :: p_pow = 3.0_16**(-10400)
  real(16), parameter :: p_third = tiny16 / 3.0_16
  real(8), parameter :: d_sub = 2.0_16**(-1070) * 1.5_16
  real(4), parameter :: s_sub = 2.0_16**(-140)
  real(16), parameter :: q_from8 = 4.9406564584124654d-324
  real(16) :: t, h, l, three, lit
  real(8) :: d
  real(4) :: s
  integer :: n
  t = tiny16
  h = 0.5_16
  three = 3.0_16
  lit = 1.0e-4940_16
  n = -10400
  l = t / 2.0_16**112
  call show('half ', p_half, t * h)
  call show('least', p_least, l)
  call show('tie  ', p_tie, (3 * l) * h)
  call show('back ', p_back, (t - l) + l)
  call show('lit  ', p_lit, lit * h)
  call show('pow  ', p_pow, three**n)
  call show('powc ', 3.0_16**(-10400), three**n)
  call show('third', p_third, t / three)
  d = real(2.0_16**(-1070) * 1.5_16, 8)
  s = real(2.0_16**(-140), 4)
  write(*,'(a,1x,z16.16,1x,z16.16)') 'dble ', d_sub, d
  write(*,'(a,1x,z8.8,1x,z8.8)') 'sngl ', s_sub, s
  write(*,'(a,1x,z32.32)') 'wide ', q_from8
end program
