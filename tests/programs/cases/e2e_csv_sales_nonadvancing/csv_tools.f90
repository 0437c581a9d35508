module csv_tools
  implicit none
  integer, parameter :: maxf = 8, fl = 16
contains
  subroutine split_fields(line, sep, fields, nf)
    character(len=*), intent(in) :: line
    character(len=1), intent(in) :: sep
    character(len=fl), intent(out) :: fields(:)
    integer, intent(out) :: nf
    integer :: p, q
    nf = 0
    fields = ' '
    p = 1
    do
      q = index(line(p:), sep)
      nf = nf + 1
      if (q == 0) then
        fields(nf) = adjustl(line(p:))
        exit
      end if
      fields(nf) = adjustl(line(p:p+q-2))
      p = p + q
      if (nf == size(fields)) exit
    end do
  end subroutine split_fields

  function upper(s) result(u)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: u
    integer :: i
    u = s
    do i = 1, len(s)
      select case (s(i:i))
      case ('a':'z')
        u(i:i) = achar(iachar(s(i:i)) - 32)
      end select
    end do
  end function upper

  function category(s) result(c)
    character(len=*), intent(in) :: s
    character(len=7) :: c
    select case (upper(s(1:1)))
    case ('A':'F')
      c = 'early'
    case ('G':'P', 'Z')
      c = 'middle'
    case default
      c = 'late'
    end select
  end function category

  elemental logical function is_number(s)
    character(len=*), intent(in) :: s
    integer :: t
    t = len_trim(s)
    is_number = t > 0 .and. verify(s(1:t), '0123456789.-+eE') == 0 .and. scan(s(1:1), 'eE') == 0
  end function is_number

  function joined(parts, sep) result(s)
    character(len=*), intent(in) :: parts(:), sep
    character(len=sum(len_trim(parts)) + len(sep) * max(0, size(parts) - 1)) :: s
    integer :: i, p
    p = 0
    s = ''
    do i = 1, size(parts)
      if (i > 1) then
        s(p+1:p+len(sep)) = sep
        p = p + len(sep)
      end if
      s(p+1:p+len_trim(parts(i))) = parts(i)
      p = p + len_trim(parts(i))
    end do
  end function joined
end module csv_tools
