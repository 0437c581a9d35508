module adv_words
  implicit none
  private
  public :: split_command, to_lower, is_number, strip_punct
  character(len=*), parameter :: upper = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'
  character(len=*), parameter :: lower = 'abcdefghijklmnopqrstuvwxyz'
contains
  elemental function to_lower(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i, k
    t = s
    do i = 1, len(s)
      k = index(upper, s(i:i))
      if (k > 0) t(i:i) = lower(k:k)
    end do
  end function to_lower

  logical function is_number(s)
    character(len=*), intent(in) :: s
    is_number = len_trim(s) > 0 .and. verify(trim(s), '0123456789') == 0
  end function is_number

  function strip_punct(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: p
    t = s
    do
      p = scan(t, '.,!?;')
      if (p == 0) exit
      t(p:) = t(p+1:)
    end do
  end function strip_punct

  subroutine split_command(line, verb, noun, nwords)
    character(len=*), intent(in) :: line
    character(len=*), intent(out) :: verb, noun
    integer, intent(out) :: nwords
    character(len=len(line)) :: rest
    integer :: sp
    verb = ''; noun = ''; nwords = 0
    rest = adjustl(to_lower(strip_punct(line)))
    if (len_trim(rest) == 0) return
    sp = index(trim(rest), ' ')
    if (sp == 0) then
      verb = rest; nwords = 1; return
    end if
    verb = rest(:sp-1)
    rest = adjustl(rest(sp+1:))
    nwords = 2
    ! skip article words
    sp = index(trim(rest), ' ')
    if (sp > 0) then
      select case (rest(:sp-1))
      case ('the', 'a', 'an', 'to')
        rest = adjustl(rest(sp+1:))
      end select
    end if
    noun = rest
  end subroutine split_command
end module adv_words
