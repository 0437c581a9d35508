program index_length_user
  use index_lengths
  implicit none
  character(len=5) :: buf
  print '(3a,i0)', '[', head_word('alpha beta gamma'), '] ', len(head_word('alpha beta gamma'))
  print '(3a,i0)', '[', last_word('alpha beta gamma  '), '] ', len(last_word('alpha beta gamma  '))
  print '(3a,i0)', '[', before_comma('ab,cd,ef'), '] ', len(before_comma('ab,cd,ef'))
  print '(3a)', '[', cut_at('ab,cd;ef', ',;', .false.), ']'
  print '(3a)', '[', cut_at('ab,cd;ef', ',;', .true.), ']'
  print '(3a)', '[', cut_at('abcdef', ',;', .true.), ']'
  print '(3a)', '[', lead_set('aabxyz', 'a'), ']'
  print '(3a)', '[', lead_set('aaaaa', 'a'), ']'
  print '(3a)', '[', tail_blank('ab   '), ']'
  print '(3a)', '[', kw_index('  xyz', 'z'), ']'
  buf = 'abcde'
  call show('ab:cd', buf)
  print '(5i3)', ramp('a,b,c')
  print '(2i3)', shape(grid('xxab  ', 'x', .false.)), shape(grid('xxab', 'x', .true.))
  print '(i3)', size(grid('ab', 'q', .true.))
end program
