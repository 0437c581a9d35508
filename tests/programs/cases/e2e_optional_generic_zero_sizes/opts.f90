module opts
  implicit none
  interface stats
    module procedure stats_r, stats_i
  end interface
contains
  subroutine stats_r(x, mean, spread, weights, label)
    real, intent(in) :: x(:)
    real, intent(out), optional :: mean, spread
    real, intent(in), optional :: weights(:)
    character(len=*), intent(in), optional :: label
    real :: m, w(size(x))
    w = 1
    if (present(weights)) w = weights
    if (sum(w) > 0) then
      m = sum(w * x) / sum(w)
    else
      m = 0
    end if
    if (present(mean)) mean = m
    if (present(spread)) spread = maxval(x) - minval(x)
    call note(label, size(x))
  end subroutine stats_r
  subroutine stats_i(k, total, label)
    integer, intent(in) :: k(:)
    integer, intent(out) :: total
    character(len=*), intent(in), optional :: label
    total = sum(k)
    call note(label, size(k))
  end subroutine stats_i
  subroutine note(label, n)
    character(len=*), intent(in), optional :: label
    integer, intent(in) :: n
    if (present(label)) then
      write(*, '(a,a,a,i0,a,i0)') 'note[', label, '] n=', n, ' len=', len(label)
    else
      write(*, '(a,i0)') 'note[-] n=', n
    end if
  end subroutine note
  elemental real function clampv(x, lo, hi)
    real, intent(in) :: x
    real, intent(in), optional :: lo, hi
    clampv = x
    if (present(lo)) clampv = max(clampv, lo)
    if (present(hi)) clampv = min(clampv, hi)
  end function clampv
  subroutine names_info(names, prefix_len)
    character(len=*), intent(in) :: names(:)
    integer, intent(in) :: prefix_len
    call show_prefixes(names(:)(1:prefix_len))
  end subroutine names_info
  subroutine show_prefixes(p)
    character(len=*), intent(in) :: p(:)
    integer :: i
    write(*, '(a,i0,a,i0,a)', advance='no') 'prefixes len ', len(p), ' n ', size(p), ':'
    do i = 1, size(p)
      write(*, '(1x,a)', advance='no') '"' // p(i) // '"'
    end do
    write(*, *)
  end subroutine show_prefixes
end module opts
