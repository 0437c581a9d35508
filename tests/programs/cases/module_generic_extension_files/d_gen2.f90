module d_gen2
  use a_const, only: rk
  use b_types, only: stack
  use c_gen1, only: put
  implicit none
  interface put
    module procedure put_int, put_many
  end interface
contains
  subroutine put_int(s, k)
    type(stack), intent(inout) :: s
    integer, intent(in) :: k
    call put(s, real(k, rk))
  end subroutine
  subroutine put_many(s, v, times)
    type(stack), intent(inout) :: s
    real(rk), intent(in) :: v(:)
    integer, intent(in), optional :: times
    integer :: i, t, n
    n = 1
    if (present(times)) n = times
    do t = 1, n
      do i = 1, size(v)
        call put(s, v(i))
      end do
    end do
  end subroutine
  function top_items(s, k) result(r)
    type(stack), intent(in) :: s
    integer, intent(in) :: k
    real(rk) :: r(min(k, s%top))
    r = s%items(s%top - size(r) + 1 : s%top)
  end function
  function describe(s, width) result(t)
    type(stack), intent(in) :: s
    integer, intent(in) :: width
    character(len=width) :: t
    write(t, '(a,":",i0)') trim(s%label), s%top
  end function
end module d_gen2
