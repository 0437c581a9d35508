module chr_vec_target_m
  implicit none
contains
  elemental function wrap(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)+2) :: r
    r = '<' // s // '>'
  end function wrap
  elemental integer function vowels(s)
    character(len=*), intent(in) :: s
    integer :: i
    vowels = 0
    do i = 1, len(s)
      if (index('aeiou', s(i:i)) > 0) vowels = vowels + 1
    end do
  end function vowels
end module chr_vec_target_m

program character_elemental_vector_subs
  use chr_vec_target_m
  implicit none
  character(len=5) :: w(5)
  character(len=7) :: v(5)
  integer :: k(5), j(5)
  w = (/ 'apple', '     ', 'kiwi ', 'fig  ', '     ' /)
  j = (/ 5, 4, 3, 2, 1 /)
  k = 0
  k(j(1:count(vowels(w) > 0))) = vowels(w(1:3)) * 10
  write (*, '(5i3)') k
  v = '-'
  v(j(1:count(len_trim(w) > 0))) = wrap(w(1:3))
  write (*, '(5(a,"|"))') v
  v = '-'
  v(j(1:count(len_trim(w) > 0))) = adjustr(pack(v, len_trim(w) > 0))
  write (*, '(5(a,"|"))') v
  k = 0
  k(j(1:maxval(len_trim(w)))) = len_trim(merge(w, w(5:1:-1), len_trim(w) > 3))
  write (*, '(5i3)') k
  k = 0
  k(j(vowels(w(4)):count(len_trim(w) > 0))) = len_trim(w(1:3))
  write (*, '(5i3)') k
end program character_elemental_vector_subs
