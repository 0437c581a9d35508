module index_lengths
  implicit none
contains
  function head_word(s) result(r)
    character(*), intent(in) :: s
    character(len=index(s, ' ') - 1) :: r
    r = s(1:len(r))
  end function
  function last_word(s) result(r)
    character(*), intent(in) :: s
    character(len=len_trim(s) - index(trim(s), ' ', back=.true.)) :: r
    r = s(len_trim(s) - len(r) + 1:len_trim(s))
  end function
  function before_comma(s) result(r)
    character(*), intent(in) :: s
    character(len=scan(s, ',') - 1) :: r
    r = s(1:len(r))
  end function
  function cut_at(s, t, back) result(r)
    character(*), intent(in) :: s, t
    logical, intent(in) :: back
    character(len=max(0, scan(s, t, back) - 1)) :: r
    r = s(1:len(r))
  end function
  function lead_set(s, set) result(r)
    character(*), intent(in) :: s, set
    character(len=min(len(s), verify(s, set) + 2)) :: r
    r = s
  end function
  function tail_blank(s) result(r)
    character(*), intent(in) :: s
    character(len=2 * (len(s) - verify(s, ' ', back=.true.)) + 1) :: r
    r = repeat('.', len(r))
  end function
  function kw_index(s, t) result(r)
    character(*), intent(in) :: s, t
    character(len=index(substring=t, string=adjustl(s))) :: r
    r = adjustl(s)
  end function
  function ramp(s) result(r)
    character(*), intent(in) :: s
    integer :: r(scan(s, ',', back=.true.))
    integer :: i
    r = (/ (i, i = 1, size(r)) /)
  end function
  function grid(s, t, back) result(r)
    character(*), intent(in) :: s, t
    logical, intent(in) :: back
    integer :: r(2, max(1, len_trim(s) - index(trim(s), t, back)))
    r = 7
  end function
  subroutine show(s, d)
    character(*), intent(in) :: s
    character(len=index(s, ':')) :: d
    print '(a,i0,3a)', 'show ', len(d), ' [', d, ']'
  end subroutine
end module
