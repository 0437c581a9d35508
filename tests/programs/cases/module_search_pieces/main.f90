program search_pieces_user
  use search_pieces
  implicit none
  character(len=8) :: w(3) = (/ 'ab cd   ', 'pq,rs   ', 'zzxy    ' /)
  character(len=6) :: t(2, 3)
  character(len=9) :: buf
  integer :: k
  t = reshape((/ 'a1    ', 'bb2   ', 'ccc3  ', 'd     ', 'e55   ', 'f     ' /), (/ 2, 3 /))
  print '(3a,i0)', '[', after_first('a,bc,d'), '] ', len(after_first('a,bc,d'))
  print '(3a,i0)', '[', after_first('ab'), '] ', len(after_first('ab'))
  do k = 1, 3
    print '(3a,i0)', '[', field('x;y;;zw', k), '] ', len(field('x;y;;zw', k))
  end do
  print '(3a,i0)', '[', head('abzab'), '] ', len(head('abzab'))
  print '(3a,i0)', '[', word1(w), '] ', len(word1(w))
  print '(3a,i0)', '[', word1(w(2:)), '] ', len(word1(w(2:)))
  print '(3a,i0)', '[', word_at(w, 3), '] ', len(word_at(w, 3))
  print '(3a,i0)', '[', cell(t, 2, 2), '] ', len(cell(t, 2, 2))
  print '(3a,i0)', '[', cell(t, 1, 3), '] ', len(cell(t, 1, 3))
  print '(3a,i0)', '[', joined('ab', 'c,d'), '] ', len(joined('ab', 'c,d'))
  print '(3a,i0)', '[', joined('abc', 'd'), '] ', len(joined('abc', 'd'))
  print '(3a,i0)', '[', mixed('uv  ', w), '] ', len(mixed('uv  ', w))
  print '(2i3)', shape(ramp('x12,3')), ramp('x12,3')
  buf = 'abcdefghi'
  call show('abc:de', buf)
  call show('abcd', buf)
end program
