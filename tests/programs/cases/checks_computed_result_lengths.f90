! -Ha around references to CHARACTER functions whose result length the
! caller computes from the actuals with a loop (SUM of LEN_TRIM of an
! array): the check describes the call without computing the length
! again, and the references run clean.
module joined_words
  implicit none
contains
  function joined(w, sep) result(r)
    character(len=*), intent(in) :: w(:), sep
    character(len=sum(len_trim(w)) + max(0, size(w) - 1) * len(sep)) :: r
    integer :: i, p, l
    p = 0
    do i = 1, size(w)
      l = len_trim(w(i))
      r(p + 1:p + l) = w(i)(1:l)
      p = p + l
      if (i < size(w)) then
        r(p + 1:p + len(sep)) = sep
        p = p + len(sep)
      end if
    end do
  end function joined

  function tripled(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=sum(len_trim(w))) :: r(size(w))
    integer :: i
    do i = 1, size(w)
      r(i) = repeat(trim(w(i)), 3)
    end do
  end function tripled
end module joined_words

program checks_computed_result_lengths
  use joined_words
  implicit none
  character(len=6) :: words(4) = (/ 'pear  ', 'fig   ', 'banana', 'kiwi  ' /)
  character(len=40) :: line
  write (*, '(a)') '[' // joined(words(1:3), ', ') // ']'
  line = joined(words(4:1:-2), '+')
  write (*, '(a,i3)') trim(line), len(joined(words, '--'))
  write (*, '(2("[",a,"]"))') tripled(words(2:4:2))
end program checks_computed_result_lengths
