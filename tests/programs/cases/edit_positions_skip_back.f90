! Positions skipped by X, TR or T and then tabbed back over are not part of
! the record unless something is written at or after them.
program edit_positions_skip_back
  character(len=12) :: line
  write(*,'(10X,T3,A)') 'A'
  write(*,'(A,10X,TL12,A)') 'abc', 'Z'
  write(*,'(A,T40,TL38,A)') 'q', 'r'
  write(*,'(A,TR4,A)') 'x', 'y'
  write(*,'(T5,A,T1,A,T8,A)') 'mid', 'st', 'e'
  line = '............'
  write(line, '(T5,"x",TL3,"y",T12,"z")')
  write(*,'("[",A,"]")') line
  write(*,'(A,3X)', advance='no') 'a'
  write(*,'(A)') 'b'
end program
