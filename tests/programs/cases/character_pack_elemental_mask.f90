program character_pack_elemental_mask
  implicit none
  character(len=8) :: w(5), v(5)
  integer :: k(5), n
  w = (/ 'ab      ', '        ', '  cdef  ', '        ', 'g       ' /)
  n = count(len_trim(w) > 0)
  k = 0
  k(1:n) = len_trim(pack(w, len_trim(w) > 0))
  write (*, '(6i3)') n, k
  write (*, '(3i3)') len_trim(pack(w, len_trim(w) > 0))
  k = 0
  k(1:n) = abs(len_trim(adjustl(pack(w, len_trim(w) > 0))))
  write (*, '(5i3)') k
  k = 0
  k(1:n) = index(pack(w, len_trim(w) > 0), 'd')
  write (*, '(5i3)') k
  v = ' '
  v(1:n) = adjustl(pack(w, len_trim(w) > 0))
  write (*, '(9a)') ('[', v(n), ']', n = 1, 3)
  write (*, '(i3)') sum(len_trim(pack(w, len_trim(adjustl(w)) > 1)))
  write (*, '(5i3)') len_trim(cshift(w, 1, dim=1))
  write (*, '(5i3)') len_trim(merge(w, adjustl(w), len_trim(w) > 4))
end program character_pack_elemental_mask
